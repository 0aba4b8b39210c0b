talvora_add_test(net_bytestream LABEL net
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_CByteStream.cpp
    LIBS talvora_net)
