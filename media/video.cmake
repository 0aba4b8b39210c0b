# H.261 video: libavcodec decodes the pictures; the camera layer captures them.
pkg_check_modules(TALVORA_VIDEO_AV REQUIRED IMPORTED_TARGET libavcodec libavutil)
target_link_libraries(talvora_media PUBLIC talvora_platform_camera PRIVATE PkgConfig::TALVORA_VIDEO_AV)
