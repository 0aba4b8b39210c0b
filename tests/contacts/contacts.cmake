file(GLOB contacts_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/test_*.cpp)
talvora_add_test(test_contacts LABEL contacts
    SOURCES ${PROJECT_SOURCE_DIR}/tests/support/QtApplicationEnvironment.cpp ${contacts_tests}
    LIBS talvora_contacts Qt6::Test)
