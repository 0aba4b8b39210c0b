if(TARGET Talvora AND TARGET talvora-localservice)
    add_executable(bench_Startup ${CMAKE_CURRENT_LIST_DIR}/bench_Startup.cpp)
    target_link_libraries(bench_Startup PRIVATE benchmark::benchmark Qt6::Core)
    target_compile_definitions(bench_Startup PRIVATE
        TALVORA_BIN="$<TARGET_FILE:Talvora>"
        LOCALSERVICE_BIN="$<TARGET_FILE:talvora-localservice>"
        DEMO_SEED="${PROJECT_SOURCE_DIR}/tools/localservice/demo-seed.json")
    add_dependencies(bench_Startup Talvora talvora-localservice)
endif()
