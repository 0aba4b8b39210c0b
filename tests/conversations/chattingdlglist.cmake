# The IM window registry, built from its own source.
talvora_add_test(conversations_chattingdlglist LABEL conversations
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChattingDlgListTests.cpp
            ${PROJECT_SOURCE_DIR}/conversations/CChattingDlgList.cpp)
