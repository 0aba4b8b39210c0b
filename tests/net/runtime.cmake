# Thread, lock and socket wrappers and the text cipher.
if(TARGET talvora_net)
    talvora_add_test(net_threads LABEL net
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ThreadWrappers.cpp
        LIBS talvora_net)
    talvora_add_test(net_socket LABEL net
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_BlockingSocket.cpp
        LIBS talvora_net)
    talvora_add_test(net_cipher LABEL net
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_TextCipher.cpp
        LIBS talvora_net)
endif()
