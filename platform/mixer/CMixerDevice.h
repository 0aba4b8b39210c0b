#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The mixer of one sound card as destination lines (speakers, recording) with source lines under
// them, and controls on the lines. A line is addressed by its destination index and a source index,
// or kDestinationLine for the destination line itself.
enum class MixerComponent : std::uint32_t
{
    Other = 0,
    Speakers = 4,
    WaveIn = 7,
    Microphone = 0x1003,
    WaveOut = 0x1008
};

enum class MixerControlType
{
    Mute,  // 1 muted, 0 sounding
    OnOff, // 1 on, 0 off
    Mux,   // one value per item, exactly one item 1
    Mixer, // one value per item, any number 1
    Volume // 0..65535 per channel
};

struct MixerLine
{
    MixerComponent component = MixerComponent::Other;
    int channels = 1;
    int connections = 0; // sources under a destination
    int controls = 0;
};

class CMixerDevice
{
public:
    static constexpr int kDestinationLine = -1;

    virtual ~CMixerDevice() = default;

    virtual std::string GetName() const = 0;
    virtual int GetDestinationCount() const = 0;
    virtual bool GetLine(int destination, int source, MixerLine& line) const = 0;
    virtual bool HasControl(int destination, int source, MixerControlType type) const = 0;
    // Per channel, or per item for Mux and Mixer.
    virtual bool GetValues(int destination, int source, MixerControlType type,
                           std::vector<std::int32_t>& values) const = 0;
    // False when the control is missing or the device refused the values.
    virtual bool SetValues(int destination, int source, MixerControlType type,
                           const std::vector<std::int32_t>& values) = 0;
    // For Mux and Mixer: the component of the line behind each item.
    virtual std::vector<MixerComponent> GetItems(int destination, int source,
                                                 MixerControlType type) const = 0;
};

// The machine's mixers, by index.
class CMixerSystem
{
public:
    virtual ~CMixerSystem() = default;
    virtual int GetMixerCount() const = 0;
    virtual std::string GetMixerName(int index) const = 0;
    // Null when the mixer cannot be opened.
    virtual std::unique_ptr<CMixerDevice> OpenMixer(int index) = 0;

    // The sound cards through ALSA.
    static std::unique_ptr<CMixerSystem> CreateAlsa();
};
