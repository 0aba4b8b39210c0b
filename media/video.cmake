# H.261 video: libavcodec decodes the pictures (opened at the first call); the camera layer captures them.
pkg_check_modules(TALVORA_VIDEO_AV REQUIRED IMPORTED_TARGET libavutil)
target_link_libraries(talvora_media PUBLIC talvora_platform_camera PRIVATE talvora_platform_avcodec
                                                                          PkgConfig::TALVORA_VIDEO_AV)
