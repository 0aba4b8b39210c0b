# PR messages and the two server connections.
if(TARGET talvora_net)
    talvora_add_test(net_prmessages LABEL net
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_PRMessages.cpp
        LIBS talvora_net)
    talvora_add_test(net_links LABEL net
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_CSSRecvThread.cpp ${CMAKE_CURRENT_LIST_DIR}/test_PrCall.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_MainCall.cpp
        LIBS talvora_net)
endif()
