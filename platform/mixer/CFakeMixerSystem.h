#pragma once

#include "platform/mixer/CMixerDevice.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// A scripted mixer topology for tests. Mixers, lines and controls are built through the public
// fields; devices opened from the system share them, so a test reads back what was set.
class CFakeMixerSystem : public CMixerSystem
{
public:
    struct Control
    {
        std::vector<std::int32_t> values;
        std::vector<MixerComponent> items; // Mux and Mixer
        bool refuseSet = false;
    };
    struct Line
    {
        MixerComponent component = MixerComponent::Other;
        int channels = 1;
        std::map<MixerControlType, Control> controls;
        std::vector<Line> sources; // destination lines only
    };
    struct Mixer
    {
        std::string name;
        std::vector<Line> destinations;
        bool opens = true;
    };

    std::vector<Mixer> mixers;
    int opened = 0; // devices open now
    int sets = 0;   // SetValues calls that changed a control

    int GetMixerCount() const override { return static_cast<int>(mixers.size()); }
    std::string GetMixerName(int index) const override;
    std::unique_ptr<CMixerDevice> OpenMixer(int index) override;

    // The line at (destination, source) of a mixer, for setting up and checking.
    Line& At(int mixer, int destination, int source = CMixerDevice::kDestinationLine);
};
