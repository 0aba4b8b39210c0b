talvora_add_test(app_options LABEL app
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_SoundDevices.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_AudioWizard.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_OptionsDlg.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_MessengerOptions.cpp
            ${CMAKE_CURRENT_LIST_DIR}/GuiTestMain.cpp
    LIBS talvora_app Qt6::Widgets Qt6::Test)
target_compile_definitions(app_options PRIVATE TALVORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
