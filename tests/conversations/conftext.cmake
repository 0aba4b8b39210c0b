# The conference text channel without widgets: its frames and the relay between members on loopback.
talvora_add_test(conversations_conftext LABEL conversations
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ConfTextCodecTests.cpp ${CMAKE_CURRENT_LIST_DIR}/ConfTextRelayTests.cpp
    LIBS talvora_conversations)
