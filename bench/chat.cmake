# Instant-message round trip between two messenger processes through talvora-localservice.
if(TARGET talvora-e2e-imdriver AND TARGET talvora-localservice)
    add_executable(bench_ChatRoundTrip ${CMAKE_CURRENT_LIST_DIR}/bench_ChatRoundTrip.cpp)
    target_include_directories(bench_ChatRoundTrip PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(bench_ChatRoundTrip PRIVATE talvora_common benchmark::benchmark Qt6::Core)
    target_compile_definitions(bench_ChatRoundTrip PRIVATE
        IMDRIVER_BIN="$<TARGET_FILE:talvora-e2e-imdriver>"
        LOCALSERVICE_BIN="$<TARGET_FILE:talvora-localservice>"
        CHAT_SEED="${PROJECT_SOURCE_DIR}/tests/e2e/chat-seed.json")
    add_dependencies(bench_ChatRoundTrip talvora-e2e-imdriver talvora-localservice)
endif()
