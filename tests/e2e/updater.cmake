# The update round trip: an outdated Talvora starts Freshen, which updates its install folder.
if(TARGET Talvora AND TARGET Freshen AND TARGET talvora-localservice)
    talvora_add_test(e2e_updater LABEL e2e
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_UpdateProcesses.cpp
        LIBS Qt6::Core)
    target_compile_definitions(e2e_updater PRIVATE
        TALVORA_BIN="$<TARGET_FILE:Talvora>"
        FRESHEN_BIN="$<TARGET_FILE:Freshen>"
        LOCALSERVICE_BIN="$<TARGET_FILE:talvora-localservice>"
        DEMO_SEED="${PROJECT_SOURCE_DIR}/tools/localservice/demo-seed.json")
    add_dependencies(e2e_updater Talvora Freshen talvora-localservice)
endif()
