talvora_add_test(app_media LABEL app
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_MediaSessions.cpp ${CMAKE_CURRENT_LIST_DIR}/SessionTestMain.cpp
    LIBS talvora_app Qt6::Widgets Qt6::Test)
