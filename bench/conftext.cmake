# The conference text relay: latency of a text across a three-level tree of members on loopback.
if(TARGET talvora_conversations)
    add_executable(bench_ConfTextRelay ${CMAKE_CURRENT_LIST_DIR}/bench_ConfTextRelay.cpp)
    target_include_directories(bench_ConfTextRelay PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests/conversations)
    target_link_libraries(bench_ConfTextRelay PRIVATE talvora_conversations benchmark::benchmark)
endif()
