# The conference window over recording hosts; several windows talk over loopback in one process.
talvora_add_test(conversations_conference LABEL conversations
    SOURCES ${PROJECT_SOURCE_DIR}/tests/support/QtApplicationEnvironment.cpp
            ${CMAKE_CURRENT_LIST_DIR}/ConferenceDlgTests.cpp
    LIBS talvora_conversations Qt6::Test)
target_compile_definitions(conversations_conference PRIVATE TALVORA_SCREENS_DIR="${CMAKE_BINARY_DIR}/screens")
