# Decode and dispatch of received CSS-link messages.
if(TARGET talvora_net)
    add_executable(bench_net_dispatch ${CMAKE_CURRENT_LIST_DIR}/bench_CSSDispatch.cpp)
    target_link_libraries(bench_net_dispatch PRIVATE talvora_net benchmark::benchmark benchmark::benchmark_main)
    target_include_directories(bench_net_dispatch PRIVATE ${PROJECT_SOURCE_DIR})
endif()

# The text cipher of instant messages.
if(TARGET talvora_net)
    add_executable(bench_TextCipher ${CMAKE_CURRENT_LIST_DIR}/bench_TextCipher.cpp)
    target_link_libraries(bench_TextCipher PRIVATE talvora_net benchmark::benchmark benchmark::benchmark_main)
endif()
