# The screenshot tour of the whole program: logged-in messengers against the local service save their
# main window, IM window and popup into the build folder's screens/.
if(TARGET talvora-e2e-imdriver)
    talvora_add_test(e2e_screens LABEL e2e
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ScreenTour.cpp
        LIBS talvora_common Qt6::Core Qt6::Gui)
    target_compile_definitions(e2e_screens PRIVATE
        IMDRIVER_BIN="$<TARGET_FILE:talvora-e2e-imdriver>"
        LOCALSERVICE_BIN="$<TARGET_FILE:talvora-localservice>"
        CHAT_SEED="${CMAKE_CURRENT_LIST_DIR}/chat-seed.json"
        TALVORA_SCREENS_DIR="${CMAKE_BINARY_DIR}/screens")
    add_dependencies(e2e_screens talvora-e2e-imdriver talvora-localservice)
endif()
