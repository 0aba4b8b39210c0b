talvora_add_test(app_mainrect LABEL app
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_MainRect.cpp
            ${CMAKE_CURRENT_LIST_DIR}/GuiTestMain.cpp
    LIBS talvora_app Qt6::Widgets Qt6::Test)
