talvora_add_test(app_startup LABEL app
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ClientConnectionInfo.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_CommandLine.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_ActivityHook.cpp
    LIBS talvora_app Qt6::Test)

talvora_add_test(app_instance LABEL app
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_SingleInstance.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_PageReader.cpp
    LIBS talvora_app Qt6::Test Qt6::Network)
