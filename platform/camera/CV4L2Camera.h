#pragma once

#include "platform/camera/CCameraDevice.h"

#include <vector>

struct SwsContext;

// A V4L2 capture device read through libv4l2, which converts the device's own format to RGB24.
// The size nearest to 176 x 144 is asked for; other sizes are scaled.
class CV4L2Camera : public CCameraDevice
{
public:
    ~CV4L2Camera() override;

    // path: "/dev/videoN". Null when it is not a capture device or refuses RGB24.
    static std::unique_ptr<CV4L2Camera> Open(const std::string& path);
    // The card name of a capture device, or "" when the path is none.
    static std::string QueryName(const std::string& path);

    bool ReadFrame(std::uint8_t* rgb, std::chrono::milliseconds timeout) override;

private:
    CV4L2Camera(std::string description, int fd, int width, int height, size_t frameBytes);
    void Convert(const std::uint8_t* frame, std::uint8_t* rgb);

    int m_fd;
    int m_width;
    int m_height;
    size_t m_frameBytes;
    std::vector<std::uint8_t> m_frame;
    std::vector<std::uint8_t> m_scaled;
    SwsContext* m_scaler = nullptr;
};
