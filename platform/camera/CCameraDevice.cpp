/*
 * Turns a device name into an open camera and lists the names of the capture devices. The test
 * pattern is matched first, then a device path; anything else is looked up as a card name by
 * asking /dev/video0 to /dev/video63 in turn.
 */
#include "platform/camera/CCameraDevice.h"

#include "platform/camera/CTestPatternCamera.h"
#include "platform/camera/CV4L2Camera.h"

#include <cstdlib>

namespace {

constexpr int kMaxDevices = 64;

std::string DevicePath(int index)
{
    return "/dev/video" + std::to_string(index);
}

} // namespace

std::unique_ptr<CCameraDevice> CCameraDevice::Open(const std::string& name)
{
    const std::string pattern = kTestPattern;
    if (name == pattern)
        return std::make_unique<CTestPatternCamera>();
    // "test-pattern:30" gives 30; text that is no number gives 0, which means no pacing.
    if (name.rfind(pattern + ":", 0) == 0)
        return std::make_unique<CTestPatternCamera>(std::atoi(name.c_str() + pattern.size() + 1));
    if (name.rfind("/dev/", 0) == 0)
        return CV4L2Camera::Open(name);
    for (int i = 0; i < kMaxDevices; ++i) {
        const std::string path = DevicePath(i);
        // When two cards share a name, the one with the lower number is taken.
        if (!name.empty() && CV4L2Camera::QueryName(path) == name)
            return CV4L2Camera::Open(path);
    }
    return nullptr;
}

std::vector<std::string> CCameraDevice::GetDeviceNames()
{
    std::vector<std::string> names;
    for (int i = 0; i < kMaxDevices; ++i) {
        std::string name = CV4L2Camera::QueryName(DevicePath(i));
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return names;
}
