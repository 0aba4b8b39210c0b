#pragma once

#include <cstdint>
#include <memory>

// Finds out which media the machine can take part in; runs on the log-in's init thread.
class ICapabilityProbe
{
public:
    static constexpr std::uint32_t kAudio = 0x10000;
    static constexpr std::uint32_t kVideo = 0x20000;

    virtual ~ICapabilityProbe() = default;
    // The capability bits; must not touch any GUI object.
    virtual std::uint32_t Probe() = 0;
};

// Audio when a sound-card mixer opens, video when a capture device answers.
std::unique_ptr<ICapabilityProbe> CreateDeviceCapabilityProbe();
