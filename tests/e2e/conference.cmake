# A voice conference of four messenger processes, driven through the conference window.
if(TARGET talvora-e2e-imdriver)
    talvora_add_test(e2e_conference LABEL e2e SERIAL
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ConferenceProcesses.cpp
        LIBS talvora_common Qt6::Core)
    target_compile_definitions(e2e_conference PRIVATE
        IMDRIVER_BIN="$<TARGET_FILE:talvora-e2e-imdriver>"
        LOCALSERVICE_BIN="$<TARGET_FILE:talvora-localservice>"
        CONFERENCE_SEED="${CMAKE_CURRENT_LIST_DIR}/conference-seed.json"
        SCREENS_DIR="${CMAKE_BINARY_DIR}/screens")
    add_dependencies(e2e_conference talvora-e2e-imdriver talvora-localservice)
endif()
