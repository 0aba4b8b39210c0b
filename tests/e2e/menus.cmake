# The contact commands of the menus, chosen as a user does in messenger processes against the local service.
if(TARGET talvora-e2e-imdriver)
    talvora_add_test(e2e_menus LABEL e2e
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_MenuFlows.cpp
        LIBS talvora_common Qt6::Core)
    target_compile_definitions(e2e_menus PRIVATE
        IMDRIVER_BIN="$<TARGET_FILE:talvora-e2e-imdriver>"
        LOCALSERVICE_BIN="$<TARGET_FILE:talvora-localservice>"
        CHAT_SEED="${CMAKE_CURRENT_LIST_DIR}/chat-seed.json")
    add_dependencies(e2e_menus talvora-e2e-imdriver talvora-localservice)
endif()
