talvora_add_test(app_prflows LABEL app
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_PrFlowsRequests.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_PrFlowsHandlers.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_PrFlowsDialogs.cpp
            ${CMAKE_CURRENT_LIST_DIR}/GuiTestMain.cpp
    LIBS talvora_app Qt6::Widgets Qt6::Test)
