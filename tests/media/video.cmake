# H.261 video: bitstream, packets, receive path, camera, codec and video calls.
if(TARGET talvora_media)
    pkg_check_modules(TALVORA_VIDEO_TEST_AV REQUIRED IMPORTED_TARGET libavcodec libavutil)
    talvora_add_test(media_h261 LABEL media
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_H261Packets.cpp ${CMAKE_CURRENT_LIST_DIR}/test_H261Depacketizer.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_H261PacketOrder.cpp
        LIBS talvora_media PkgConfig::TALVORA_VIDEO_TEST_AV)
endif()
if(TARGET talvora_media)
    talvora_add_test(media_video LABEL media
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_VideoCodec.cpp
        LIBS talvora_media PkgConfig::TALVORA_VIDEO_TEST_AV)
endif()
if(TARGET talvora_media)
    talvora_add_test(media_video_calls LABEL media
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_VideoCalls.cpp
        LIBS talvora_media
        SERIAL)
endif()
if(TARGET talvora_media)
    talvora_add_test(media_video_outside LABEL media
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_H261Outside.cpp
        LIBS talvora_media)
endif()
