talvora_add_test(app_login LABEL app
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_LoginControl.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_LogInDlg.cpp
            ${CMAKE_CURRENT_LIST_DIR}/GuiTestMain.cpp
    LIBS talvora_app Qt6::Widgets Qt6::Test)

talvora_add_test(app_version LABEL app
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_VersionCheck.cpp
            ${CMAKE_CURRENT_LIST_DIR}/GuiTestMain.cpp
    LIBS talvora_app Qt6::Widgets Qt6::Network)

talvora_add_test(app_core LABEL app
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ClientCore.cpp
            ${CMAKE_CURRENT_LIST_DIR}/GuiTestMain.cpp
    LIBS talvora_app Qt6::Widgets Qt6::Test)
