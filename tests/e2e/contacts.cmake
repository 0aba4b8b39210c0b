# Contact flows of messengers run in the test process on the real server links, against talvora-localservice.
if(TARGET talvora_app AND TARGET talvora_contacts AND TARGET talvora-localservice)
    talvora_add_test(e2e_contacts LABEL e2e
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ContactFlows.cpp
                ${PROJECT_SOURCE_DIR}/tests/app/GuiTestMain.cpp
        LIBS talvora_app talvora_contacts Qt6::Widgets Qt6::Test)
    target_compile_definitions(e2e_contacts PRIVATE
        LOCALSERVICE_BIN="$<TARGET_FILE:talvora-localservice>"
        DEMO_SEED="${PROJECT_SOURCE_DIR}/tools/localservice/demo-seed.json")
    add_dependencies(e2e_contacts talvora-localservice)
endif()
