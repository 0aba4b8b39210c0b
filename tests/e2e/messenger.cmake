if(TARGET Talvora AND TARGET talvora-localservice)
    talvora_add_test(e2e_messenger LABEL e2e
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_MessengerProcesses.cpp
        LIBS Qt6::Core)
    target_compile_definitions(e2e_messenger PRIVATE
        TALVORA_BIN="$<TARGET_FILE:Talvora>"
        LOCALSERVICE_BIN="$<TARGET_FILE:talvora-localservice>"
        DEMO_SEED="${PROJECT_SOURCE_DIR}/tools/localservice/demo-seed.json")
    add_dependencies(e2e_messenger Talvora talvora-localservice)
endif()
