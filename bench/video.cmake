# H.261 video: CPU per second of QCIF video for encoding and for decoding, bits per picture.
if(TARGET talvora_media)
    add_executable(bench_video ${CMAKE_CURRENT_LIST_DIR}/bench_Video.cpp)
    target_link_libraries(bench_video PRIVATE talvora_media benchmark::benchmark benchmark::benchmark_main)
endif()
