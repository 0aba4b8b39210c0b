# Voice engine: CPU per second of audio for the codec, the mix and whole calls; delay; late loss.
if(TARGET talvora_media)
    add_executable(bench_audio ${CMAKE_CURRENT_LIST_DIR}/bench_Audio.cpp)
    target_link_libraries(bench_audio PRIVATE talvora_media benchmark::benchmark benchmark::benchmark_main)
    target_include_directories(bench_audio PRIVATE ${PROJECT_SOURCE_DIR})
endif()
