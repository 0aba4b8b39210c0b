# Chat between messenger processes: each one the program's main window driven through standard input.
if(TARGET talvora_app AND TARGET talvora_conversations AND TARGET talvora-localservice
   AND EXISTS ${PROJECT_SOURCE_DIR}/app/CSessionControl.h
   AND EXISTS ${PROJECT_SOURCE_DIR}/conversations/CChattingDlg.h)
    add_executable(talvora-e2e-imdriver ${CMAKE_CURRENT_LIST_DIR}/ImDriver.cpp
        ${CMAKE_CURRENT_LIST_DIR}/MenuCommands.cpp)
    target_link_libraries(talvora-e2e-imdriver PRIVATE talvora_app talvora_conversations talvora_contacts Qt6::Test)
    target_include_directories(talvora-e2e-imdriver PRIVATE ${PROJECT_SOURCE_DIR})
    talvora_add_test(e2e_chat LABEL e2e
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ChatProcesses.cpp
        LIBS talvora_common Qt6::Core)
    target_compile_definitions(e2e_chat PRIVATE
        IMDRIVER_BIN="$<TARGET_FILE:talvora-e2e-imdriver>"
        LOCALSERVICE_BIN="$<TARGET_FILE:talvora-localservice>"
        CHAT_SEED="${CMAKE_CURRENT_LIST_DIR}/chat-seed.json")
    add_dependencies(e2e_chat talvora-e2e-imdriver talvora-localservice)
endif()
