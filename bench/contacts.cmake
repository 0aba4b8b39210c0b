if(TARGET talvora_contacts)
    add_executable(bench_contacts ${CMAKE_CURRENT_LIST_DIR}/bench_Contacts.cpp)
    target_link_libraries(bench_contacts PRIVATE talvora_contacts benchmark::benchmark)
endif()
