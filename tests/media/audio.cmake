# Voice engine: packets, jitter buffer, mixer, sessions, codec, calls, address and mixer control.
if(TARGET talvora_media)
    talvora_add_test(media_audio LABEL media
        SOURCES
            ${CMAKE_CURRENT_LIST_DIR}/test_RtpFormats.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_JitterBuffer.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_ConferenceMixer.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_RtpSession.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_SpeechCodec.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_AudioMixer.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_LocalAddress.cpp
        LIBS talvora_media)
    talvora_add_test(media_calls LABEL media
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_VoiceCalls.cpp ${CMAKE_CURRENT_LIST_DIR}/test_ReceiveChannel.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_ImpairedCall.cpp ${CMAKE_CURRENT_LIST_DIR}/test_SpeechOutside.cpp
        LIBS talvora_media
        SERIAL)
endif()
