file(GLOB conversations_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/test_*.cpp)
talvora_add_test(test_conversations LABEL conversations
    SOURCES ${PROJECT_SOURCE_DIR}/tests/support/QtApplicationEnvironment.cpp ${conversations_tests}
    LIBS talvora_conversations Qt6::Test)
