# A six-member conference held through the client core with every member's window open: CPU per member.
if(TARGET talvora_app)
    add_executable(bench_Conference ${CMAKE_CURRENT_LIST_DIR}/bench_Conference.cpp)
    target_include_directories(bench_Conference PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(bench_Conference PRIVATE talvora_app benchmark::benchmark)
endif()
