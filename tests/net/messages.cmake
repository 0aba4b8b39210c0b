# CSS message classes and the invitation family.
if(TARGET talvora_net)
    talvora_add_test(net_messages LABEL net
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_CSSMessages.cpp
                ${CMAKE_CURRENT_LIST_DIR}/test_CSSInviteMsg.cpp
                ${CMAKE_CURRENT_LIST_DIR}/test_CSSDecodeGarbage.cpp
        LIBS talvora_net)
endif()
