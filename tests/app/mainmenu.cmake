talvora_add_test(app_mainmenu LABEL app
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_MainMenu.cpp
            ${CMAKE_CURRENT_LIST_DIR}/GuiTestMain.cpp
    LIBS talvora_app Qt6::Widgets Qt6::Test)
target_compile_definitions(app_mainmenu PRIVATE TALVORA_SCREENS_DIR="${CMAKE_BINARY_DIR}/screens")
