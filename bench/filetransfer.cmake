# File-transfer throughput on loopback beside a raw TCP copy of the same file.
if(TARGET talvora_conversations)
    add_executable(bench_FileTransfer ${CMAKE_CURRENT_LIST_DIR}/bench_FileTransfer.cpp)
    target_include_directories(bench_FileTransfer PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(bench_FileTransfer PRIVATE talvora_conversations benchmark::benchmark)
endif()
