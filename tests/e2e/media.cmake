# Voice, video and file transfer between messenger processes, driven through the IM window.
if(TARGET talvora-e2e-imdriver)
    talvora_add_test(e2e_media LABEL e2e SERIAL
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_MediaProcesses.cpp
        LIBS talvora_common talvora_platform_camera Qt6::Core Qt6::Gui)
    target_compile_definitions(e2e_media PRIVATE
        IMDRIVER_BIN="$<TARGET_FILE:talvora-e2e-imdriver>"
        LOCALSERVICE_BIN="$<TARGET_FILE:talvora-localservice>"
        CHAT_SEED="${CMAKE_CURRENT_LIST_DIR}/chat-seed.json"
        SCREENS_DIR="${CMAKE_BINARY_DIR}/screens")
    add_dependencies(e2e_media talvora-e2e-imdriver talvora-localservice)
endif()

# The messenger starts its browser from its own folder: a link to TalvoraBrowser beside the driver.
if(TARGET talvora-e2e-imdriver AND TARGET TalvoraBrowser)
    add_custom_target(e2e-browser-link
        COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:TalvoraBrowser>
                $<TARGET_FILE_DIR:talvora-e2e-imdriver>/TalvoraBrowser)
    add_dependencies(e2e-browser-link TalvoraBrowser talvora-e2e-imdriver)
    add_dependencies(e2e_media e2e-browser-link)
    target_compile_definitions(e2e_media PRIVATE TALVORA_HAVE_BROWSER=1)
endif()
