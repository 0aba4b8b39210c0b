/*
 * Serves an in-memory mixer tree through the CMixerDevice interface. An opened device keeps only a
 * reference to its system and a mixer index; its calls find the line, then the control, in the
 * system's public fields, so a change made on either side shows on the other at once. The system
 * must therefore outlive its devices. It also counts the open devices and the successful sets.
 */
#include "platform/mixer/CFakeMixerSystem.h"

namespace {

class CFakeMixerDevice : public CMixerDevice
{
public:
    CFakeMixerDevice(CFakeMixerSystem& system, int index) : m_system(system), m_index(index)
    {
        // Paired with the decrement in the destructor, so a test can check that its devices have
        // been released.
        ++m_system.opened;
    }
    ~CFakeMixerDevice() override { --m_system.opened; }

    std::string GetName() const override { return Mixer().name; }
    int GetDestinationCount() const override { return static_cast<int>(Mixer().destinations.size()); }

    bool GetLine(int destination, int source, MixerLine& line) const override
    {
        const CFakeMixerSystem::Line* l = Find(destination, source);
        if (!l)
            return false;
        line.component = l->component;
        line.channels = l->channels;
        // A source reports 0 connections whatever its own sources vector holds.
        line.connections = source == kDestinationLine ? static_cast<int>(l->sources.size()) : 0;
        line.controls = static_cast<int>(l->controls.size());
        return true;
    }

    bool HasControl(int destination, int source, MixerControlType type) const override
    {
        return FindControl(destination, source, type) != nullptr;
    }

    bool GetValues(int destination, int source, MixerControlType type,
                   std::vector<std::int32_t>& values) const override
    {
        const CFakeMixerSystem::Control* c = FindControl(destination, source, type);
        if (!c)
            return false;
        values = c->values;
        return true;
    }

    bool SetValues(int destination, int source, MixerControlType type,
                   const std::vector<std::int32_t>& values) override
    {
        CFakeMixerSystem::Control* c = FindControl(destination, source, type);
        // Refusals come before any change: one value sent to a two-value control leaves both the
        // control and the sets count as they were. Only the number of values is checked, not their
        // range.
        if (!c || c->refuseSet || values.size() != c->values.size())
            return false;
        c->values = values;
        ++m_system.sets;
        return true;
    }

    std::vector<MixerComponent> GetItems(int destination, int source, MixerControlType type) const override
    {
        const CFakeMixerSystem::Control* c = FindControl(destination, source, type);
        return c ? c->items : std::vector<MixerComponent>{};
    }

private:
    // Looked up on each call rather than kept as a pointer, since adding to mixers can move its
    // elements. OpenMixer has already checked the index.
    CFakeMixerSystem::Mixer& Mixer() const { return m_system.mixers[m_index]; }

    CFakeMixerSystem::Line* Find(int destination, int source) const
    {
        auto& dests = Mixer().destinations;
        if (destination < 0 || destination >= static_cast<int>(dests.size()))
            return nullptr;
        auto& dest = dests[destination];
        // Must precede the range check below, which would turn kDestinationLine (-1) away as a bad
        // source.
        if (source == kDestinationLine)
            return &dest;
        if (source < 0 || source >= static_cast<int>(dest.sources.size()))
            return nullptr;
        return &dest.sources[source];
    }

    CFakeMixerSystem::Control* FindControl(int destination, int source, MixerControlType type) const
    {
        CFakeMixerSystem::Line* l = Find(destination, source);
        if (!l)
            return nullptr;
        auto it = l->controls.find(type);
        return it == l->controls.end() ? nullptr : &it->second;
    }

    CFakeMixerSystem& m_system;
    int m_index;
};

} // namespace

std::string CFakeMixerSystem::GetMixerName(int index) const
{
    return index >= 0 && index < GetMixerCount() ? mixers[index].name : std::string();
}

std::unique_ptr<CMixerDevice> CFakeMixerSystem::OpenMixer(int index)
{
    if (index < 0 || index >= GetMixerCount() || !mixers[index].opens)
        return nullptr;
    // Devices write back into the shared topology, as a driver's state would change.
    return std::make_unique<CFakeMixerDevice>(*this, index);
}

CFakeMixerSystem::Line& CFakeMixerSystem::At(int mixer, int destination, int source)
{
    // A wrong index throws std::out_of_range here, where a device's lookup gives null.
    Line& dest = mixers.at(mixer).destinations.at(destination);
    return source == CMixerDevice::kDestinationLine ? dest : dest.sources.at(source);
}
