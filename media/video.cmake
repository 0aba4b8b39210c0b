# H.261 video: libavcodec decodes the pictures (opened at the first call); the camera layer captures them.
pkg_check_modules(TALVORA_VIDEO_AV REQUIRED IMPORTED_TARGET libavutil)
target_link_libraries(talvora_media PUBLIC talvora_platform_camera PRIVATE talvora_platform_avcodec
                                                                          PkgConfig::TALVORA_VIDEO_AV)
# The per-pixel loops of the colour conversions are written to vectorise; -O3 lets them.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/CCameraSource.cpp ${CMAKE_CURRENT_SOURCE_DIR}/CVideoRenderer.cpp
    PROPERTIES COMPILE_OPTIONS -O3)
