# H.261 video: CPU per second of QCIF video for encoding and for decoding, bits per picture, and a
# running video chat beside libavcodec's own H.261.
if(TARGET talvora_media)
    pkg_check_modules(TALVORA_BENCH_AV REQUIRED IMPORTED_TARGET libavcodec libavutil)
    add_executable(bench_video ${CMAKE_CURRENT_LIST_DIR}/bench_Video.cpp)
    target_include_directories(bench_video PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(bench_video PRIVATE talvora_media PkgConfig::TALVORA_BENCH_AV
        benchmark::benchmark benchmark::benchmark_main)
endif()
