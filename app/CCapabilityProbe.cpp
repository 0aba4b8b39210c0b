/*
 * Builds the capability bits by counting sound-card mixers and querying the first ten video nodes,
 * stopping at the first that captures.
 */
#include "app/CCapabilityProbe.h"

#include "common/WriteLog.h"
#include "media/CAudioMixer.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

bool IsCaptureDevice(int index)
{
    char path[32];
    std::snprintf(path, sizeof path, "/dev/video%d", index);
    // A node that cannot be opened for both reading and writing counts as absent, even if it
    // exists.
    const int fd = ::open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    v4l2_capability caps{};
    const bool ok = ::ioctl(fd, VIDIOC_QUERYCAP, &caps) == 0;
    ::close(fd);
    if (!ok)
        return false;
    // A driver that sets V4L2_CAP_DEVICE_CAPS reports this node's own abilities in device_caps,
    // while capabilities covers the whole device. Without the choice, a camera's metadata node
    // would pass as a capture node.
    const std::uint32_t flags =
        (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
    // The description test keeps the old rule of skipping one vendor's tuner drivers.
    return (flags & V4L2_CAP_VIDEO_CAPTURE) &&
           std::strncmp(reinterpret_cast<const char*>(caps.card), "ATI Multimedia", 14) != 0;
}

class CDeviceCapabilityProbe final : public ICapabilityProbe
{
public:
    std::uint32_t Probe() override
    {
        std::uint32_t flags = 0;
        WriteLog(this, "CheckCapability Init Audio");
        CAudioMixer mixer;
        if (mixer.EnumMixers() > 0) {
            flags = kAudio;
            WriteLog(this, "CheckCapability Mixer is OK");
        }
        WriteLog(this, "CheckCapability Init Video");
        for (int index = 0; index < 10; ++index) {
            if (IsCaptureDevice(index)) {
                flags |= kVideo;
                WriteLog(this, "CheckCapability  Video is OK");
                break;
            }
        }
        // Both media give 0x30000, neither gives 0.
        return flags;
    }
};

} // namespace

std::unique_ptr<ICapabilityProbe> CreateDeviceCapabilityProbe()
{
    return std::make_unique<CDeviceCapabilityProbe>();
}
