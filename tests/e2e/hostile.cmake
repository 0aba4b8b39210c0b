# A real messenger (the driver program) against a hostile stand-in of the service.
if(TARGET talvora-e2e-imdriver AND TARGET talvora_localservice_core)
    talvora_add_test(e2e_hostile LABEL e2e
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_HostileService.cpp
        LIBS talvora_net talvora_localservice_core Qt6::Core)
    target_compile_definitions(e2e_hostile PRIVATE IMDRIVER_BIN="$<TARGET_FILE:talvora-e2e-imdriver>")
    add_dependencies(e2e_hostile talvora-e2e-imdriver)
endif()
