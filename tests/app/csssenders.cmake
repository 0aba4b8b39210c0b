# Built from the senders' own sources, so that they test alone whatever else the app library holds.
talvora_add_test(app_csssenders LABEL app
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_CssSenders.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_ChatTextSplitter.cpp
            ${CMAKE_CURRENT_LIST_DIR}/CssSendersTestMain.cpp
            ${PROJECT_SOURCE_DIR}/app/CCssSenders.cpp
            ${PROJECT_SOURCE_DIR}/app/CChatTextSplitter.cpp
    LIBS talvora_net talvora_common Qt6::Core)
