# The conference text socket and its frame assembler.
if(TARGET talvora_net)
    talvora_add_test(net_textsocket LABEL net
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextSocketTests.cpp
        LIBS talvora_net)
endif()
