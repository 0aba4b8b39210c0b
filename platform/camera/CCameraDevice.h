#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One open camera delivering 176 x 144 pictures as 24-bit bottom-up rows with the bytes of a pixel in
// the order blue, green, red (the layout of a Windows DIB, which the colour conversion expects).
//
// Device names:
//   "test-pattern"        a synthetic moving picture at 15 pictures per second;
//   "test-pattern:N"      the same at N pictures per second (N = 0: as fast as they are read);
//   a V4L2 card name or a device path such as "/dev/video0".
class CCameraDevice
{
public:
    static constexpr int kWidth = 176;
    static constexpr int kHeight = 144;
    static constexpr size_t kFrameBytes = kWidth * kHeight * 3;
    static constexpr const char* kTestPattern = "test-pattern";

    virtual ~CCameraDevice() = default;
    CCameraDevice(const CCameraDevice&) = delete;
    CCameraDevice& operator=(const CCameraDevice&) = delete;

    // Opens the named device, or null when it cannot be opened.
    static std::unique_ptr<CCameraDevice> Open(const std::string& name);
    // The names of the system's capture devices (V4L2 card names), in device order.
    static std::vector<std::string> GetDeviceNames();

    // Waits at most timeout for the next picture and copies kFrameBytes into rgb; false on time-out
    // or failure.
    virtual bool ReadFrame(std::uint8_t* rgb, std::chrono::milliseconds timeout) = 0;
    const std::string& GetDescription() const { return m_description; }

protected:
    explicit CCameraDevice(std::string description) : m_description(std::move(description)) {}

private:
    std::string m_description;
};
