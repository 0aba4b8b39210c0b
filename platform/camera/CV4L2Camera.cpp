/*
 * Finds V4L2 capture devices, opens one and reads pictures from it. Open negotiates RGB24 and a
 * size near 176 x 144, and the constructor makes a scaler when the size differs. ReadFrame then
 * waits for data, reads one picture into m_frame and passes it to Convert, which scales it if
 * needed, turns it upside down and swaps red and blue. A camera owns its descriptor and its scaler
 * until it is destroyed.
 */
#include "platform/camera/CV4L2Camera.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>

extern "C" {
#include <libswscale/swscale.h>
}

namespace {

// A signal can interrupt the call with EINTR, which is no failure of the device, so the request is
// repeated.
int Ioctl(int fd, unsigned long request, void* arg)
{
    int r = 0;
    do {
        r = v4l2_ioctl(fd, request, arg);
    } while (r < 0 && errno == EINTR);
    return r;
}

bool IsCapture(int fd, std::string* name)
{
    v4l2_capability cap{};
    if (Ioctl(fd, VIDIOC_QUERYCAP, &cap) < 0)
        return false;
    // With V4L2_CAP_DEVICE_CAPS set, capabilities describes the whole physical device and
    // device_caps the opened node. One camera may have several nodes, so the node's own flags
    // decide whether this path captures.
    const std::uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & (V4L2_CAP_READWRITE | V4L2_CAP_STREAMING)))
        return false;
    // card is a fixed array, so strnlen stops at its end even when it holds no zero byte.
    if (name)
        *name = std::string(reinterpret_cast<const char*>(cap.card),
                            strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
    return true;
}

} // namespace

CV4L2Camera::CV4L2Camera(std::string description, int fd, int width, int height, size_t frameBytes)
    : CCameraDevice(std::move(description)), m_fd(fd), m_width(width), m_height(height),
      m_frameBytes(frameBytes), m_frame(frameBytes), m_scaled(kFrameBytes)
{
    if (width != kWidth || height != kHeight)
        m_scaler = sws_getContext(width, height, AV_PIX_FMT_RGB24, kWidth, kHeight, AV_PIX_FMT_RGB24,
                                  SWS_BILINEAR, nullptr, nullptr, nullptr);
}

CV4L2Camera::~CV4L2Camera()
{
    // sws_freeContext accepts null, the case in which no scaling was needed.
    sws_freeContext(m_scaler);
    v4l2_close(m_fd);
}

std::string CV4L2Camera::QueryName(const std::string& path)
{
    const int fd = v4l2_open(path.c_str(), O_RDWR | O_NONBLOCK);
    if (fd < 0)
        return {};
    std::string name;
    const bool capture = IsCapture(fd, &name);
    v4l2_close(fd);
    return capture ? name : std::string();
}

std::unique_ptr<CV4L2Camera> CV4L2Camera::Open(const std::string& path)
{
    const int fd = v4l2_open(path.c_str(), O_RDWR | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    std::string name;
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = kWidth;
    format.fmt.pix.height = kHeight;
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
    format.fmt.pix.field = V4L2_FIELD_NONE;
    // The driver answers with the nearest size it has; libv4l2 converts to RGB24.
    if (!IsCapture(fd, &name) || Ioctl(fd, VIDIOC_S_FMT, &format) < 0 ||
        format.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24 || format.fmt.pix.width == 0 ||
        format.fmt.pix.height == 0) {
        v4l2_close(fd);
        return nullptr;
    }
    // 15 pictures per second where the driver lets the rate be set; others keep their own.
    v4l2_streamparm rate{};
    rate.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    rate.parm.capture.timeperframe.numerator = 1;
    rate.parm.capture.timeperframe.denominator = 15;
    Ioctl(fd, VIDIOC_S_PARM, &rate);
    const int width = static_cast<int>(format.fmt.pix.width);
    const int height = static_cast<int>(format.fmt.pix.height);
    // Three bytes a pixel: 160 x 120 gives 57600, which each later read must match.
    const size_t bytes = static_cast<size_t>(width) * height * 3;
    // From here the camera owns fd and closes it when destroyed; a further v4l2_close on an error
    // path would close it twice.
    auto camera = std::unique_ptr<CV4L2Camera>(new CV4L2Camera(name, fd, width, height, bytes));
    if (width != kWidth && camera->m_scaler == nullptr)
        return nullptr;
    return camera;
}

bool CV4L2Camera::ReadFrame(std::uint8_t* rgb, std::chrono::milliseconds timeout)
{
    pollfd p{m_fd, POLLIN, 0};
    // Zero means that the time ran out and a negative value an error; both end the call before rgb
    // is touched.
    if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0)
        return false;
    // The descriptor is non-blocking, so a read with no data ready returns -1 at once and fails
    // the size check below.
    const ssize_t got = v4l2_read(m_fd, m_frame.data(), m_frameBytes);
    // Only a whole picture of the negotiated size is used.
    if (got != static_cast<ssize_t>(m_frameBytes))
        return false;
    Convert(m_frame.data(), rgb);
    return true;
}

void CV4L2Camera::Convert(const std::uint8_t* frame, std::uint8_t* rgb)
{
    const std::uint8_t* source = frame;
    if (m_scaler != nullptr) {
        const std::uint8_t* src[1] = {frame};
        const int srcStride[1] = {m_width * 3};
        std::uint8_t* dst[1] = {m_scaled.data()};
        const int dstStride[1] = {kWidth * 3};
        sws_scale(m_scaler, src, srcStride, 0, m_height, dst, dstStride);
        source = m_scaled.data();
    }
    // Top-down R, G, B becomes bottom-up B, G, R.
    for (int y = 0; y < kHeight; ++y) {
        // Row 0 of the source goes to row 143 of the result, at byte 143 * 528 = 75504.
        const std::uint8_t* in = source + static_cast<size_t>(y) * kWidth * 3;
        std::uint8_t* out = rgb + static_cast<size_t>(kHeight - 1 - y) * kWidth * 3;
        for (int x = 0; x < kWidth; ++x) {
            out[x * 3] = in[x * 3 + 2];
            out[x * 3 + 1] = in[x * 3 + 1];
            out[x * 3 + 2] = in[x * 3];
        }
    }
}
