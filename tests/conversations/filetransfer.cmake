# File transfer: frames, received names, texts, the engine over loopback and the transfer window.
file(GLOB filetransfer_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/FileTransfer*Tests.cpp)
talvora_add_test(conversations_filetransfer LABEL conversations
    SOURCES ${PROJECT_SOURCE_DIR}/tests/support/QtApplicationEnvironment.cpp ${filetransfer_tests}
    LIBS talvora_conversations Qt6::Test)
target_compile_definitions(conversations_filetransfer PRIVATE
    TALVORA_SCREENS_DIR="${PROJECT_BINARY_DIR}/screens")
