talvora_add_test(app_sessions LABEL app
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_SessionDispatch.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_SessionDispatchLoop.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_SessionDispatchWiring.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_ConferenceDispatch.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_ConferenceHost.cpp
            ${CMAKE_CURRENT_LIST_DIR}/SessionTestMain.cpp
    LIBS talvora_app Qt6::Widgets Qt6::Test)
