talvora_add_test(app_startup LABEL app
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ClientConnectionInfo.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_CommandLine.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_ActivityHook.cpp
    LIBS talvora_app Qt6::Test)
