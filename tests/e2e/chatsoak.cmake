# Two messengers chatting for minutes with their memory watched; alone on the machine (SERIAL), since
# it keeps real time for minutes.
if(TARGET talvora-e2e-imdriver)
    talvora_add_test(e2e_chat_soak LABEL e2e SERIAL
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ChatSoak.cpp
        LIBS talvora_common Qt6::Core)
    target_compile_definitions(e2e_chat_soak PRIVATE
        IMDRIVER_BIN="$<TARGET_FILE:talvora-e2e-imdriver>"
        LOCALSERVICE_BIN="$<TARGET_FILE:talvora-localservice>"
        CHAT_SEED="${CMAKE_CURRENT_LIST_DIR}/chat-seed.json")
    add_dependencies(e2e_chat_soak talvora-e2e-imdriver talvora-localservice)
endif()
