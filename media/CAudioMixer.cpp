/*
 * Finds a sound card's mixer by name and reads or changes its mute, volume, on/off and recording
 * source controls. EnumMixers has to run first: it fills the name table that OpenMixer searches,
 * and until then no name is found. An operation then goes from a destination line (speakers or
 * wave-in), where needed to one of its sources, and reads or writes the controls of that pair. The
 * opened device belongs to the operation and is released when it returns.
 */
#include "media/CAudioMixer.h"

#include <algorithm>
#include <cstring>

// m_system refers to the owned system, so m_ownedSystem must stay declared before it in the class.
CAudioMixer::CAudioMixer() : m_ownedSystem(CMixerSystem::CreateAlsa()), m_system(*m_ownedSystem)
{
    m_mixerCount = m_system.GetMixerCount();
}

CAudioMixer::CAudioMixer(CMixerSystem& system) : m_system(system), m_mixerCount(system.GetMixerCount())
{}

// A mixer that does not open keeps its row as it was and is not counted: if only mixers 0 and 2
// open, the result is 2 but the names are in rows 0 and 2.
int CAudioMixer::EnumMixers()
{
    m_mixerCount = m_system.GetMixerCount();
    int opened = 0;
    // The name table holds ten mixers; further ones are not served.
    for (int i = 0; i < std::min(m_mixerCount, kMaxMixers); ++i) {
        auto mixer = m_system.OpenMixer(i);
        if (!mixer)
            continue;
        const std::string name = mixer->GetName();
        // Clearing the row and copying at most 63 bytes leaves a terminating zero, which NameAt
        // relies on.
        m_names[i].fill(0);
        std::memcpy(m_names[i].data(), name.data(), std::min<std::size_t>(name.size(), kNameSize - 1));
        ++opened;
    }
    return opened;
}

// An index outside the table gives an empty name, which FindMixer refuses, so the calls by index
// end with 0 instead of reading past the table.
std::string CAudioMixer::NameAt(int index) const
{
    if (index < 0 || index >= kMaxMixers)
        return {};
    return std::string(m_names[index].data());
}

int CAudioMixer::FindMixer(const std::string& name) const
{
    // Unused rows are empty too, so an empty name would match one of them. When two mixers share a
    // name, the lower index wins.
    if (name.empty())
        return -1;
    for (int i = 0; i < kMaxMixers; ++i)
        if (NameAt(i) == name)
            return i;
    return -1;
}

std::unique_ptr<CMixerDevice> CAudioMixer::OpenMixer(const std::string& name)
{
    const int index = FindMixer(name);
    if (index < 0)
        return nullptr;
    auto mixer = m_system.OpenMixer(index);
    // The index may lead to another card than at the time of EnumMixers, so the live name is
    // compared again. It is cut to 63 characters like the stored one, or a longer name would never
    // match.
    if (!mixer || mixer->GetName().substr(0, kNameSize - 1) != name)
        return nullptr;
    return mixer;
}

int CAudioMixer::FindDestination(const CMixerDevice& mixer, MixerComponent type)
{
    for (int d = 0; d < mixer.GetDestinationCount(); ++d) {
        MixerLine line;
        if (mixer.GetLine(d, CMixerDevice::kDestinationLine, line) && line.component == type)
            return d;
    }
    return -1;
}

// A missing line is missing: no other line stands in for it.
int CAudioMixer::FindSource(const CMixerDevice& mixer, int destination, MixerComponent type)
{
    MixerLine dest;
    if (!mixer.GetLine(destination, CMixerDevice::kDestinationLine, dest))
        return -1;
    for (int s = 0; s < dest.connections; ++s) {
        MixerLine line;
        if (mixer.GetLine(destination, s, line) && line.component == type)
            return s;
    }
    return -1;
}

// A negative destination, FindDestination's answer for a missing line, gives false, so callers may
// pass that result on unchecked.
bool CAudioMixer::HasControls(const CMixerDevice& mixer, LineRef line)
{
    MixerLine l;
    return line.destination >= 0 && mixer.GetLine(line.destination, line.source, l) && l.controls > 0;
}

bool CAudioMixer::FindMicRecordingLine(const CMixerDevice& mixer, LineRef& line)
{
    line.destination = FindDestination(mixer, MixerComponent::WaveIn);
    MixerLine dest;
    if (line.destination < 0 || !mixer.GetLine(line.destination, CMixerDevice::kDestinationLine, dest))
        return false;
    line.source = CMixerDevice::kDestinationLine;
    // For example, a wave-in at destination 1 with 3 connections needs a microphone source and
    // fails without one; with 1 connection the destination's own controls serve.
    if (dest.connections > 1 && line.destination != 0) {
        line.source = FindSource(mixer, line.destination, MixerComponent::Microphone);
        if (line.source < 0)
            return false;
    }
    return HasControls(mixer, line);
}

int CAudioMixer::ReadVolume(const CMixerDevice& mixer, LineRef line)
{
    std::vector<std::int32_t> values;
    if (!mixer.GetValues(line.destination, line.source, MixerControlType::Volume, values) || values.empty())
        return kMinVolume;
    // The louder of the first two channels counts: 3000 and 20000 give 20000, while 3000 and 1000
    // are raised to 4500.
    const int v = values.size() >= 2 ? std::max(values[0], values[1]) : values[0];
    return std::clamp(v, kMinVolume, kMaxVolume);
}

// 1 done, 0 control missing, -1 refused.
int CAudioMixer::WriteAll(CMixerDevice& mixer, LineRef line, MixerControlType type, int value)
{
    // The values are read first to learn how many the control holds, since SetValues gets the
    // whole set back.
    std::vector<std::int32_t> values;
    if (!mixer.GetValues(line.destination, line.source, type, values) || values.empty())
        return 0;
    std::fill(values.begin(), values.end(), value);
    return mixer.SetValues(line.destination, line.source, type, values) ? 1 : -1;
}

int CAudioMixer::UnmuteSpeakers(const std::string& name)
{
    auto mixer = OpenMixer(name);
    if (!mixer)
        return 0;
    const LineRef speakers{FindDestination(*mixer, MixerComponent::Speakers)};
    std::vector<std::int32_t> values;
    if (!HasControls(*mixer, speakers) ||
        !mixer->GetValues(speakers.destination, speakers.source, MixerControlType::Mute, values) ||
        values.empty())
        return 0;
    // Written only when muted; the 1 below says that the control was found, whichever state it was
    // in.
    if (values[0] == 1)
        WriteAll(*mixer, speakers, MixerControlType::Mute, 0);
    return 1;
}

int CAudioMixer::MuteMicPlayback(const std::string& name)
{
    auto mixer = OpenMixer(name);
    if (!mixer)
        return 0;
    // This is the microphone's line below the speakers, not the wave-in line that
    // FindMicRecordingLine looks up for recording.
    LineRef mic{FindDestination(*mixer, MixerComponent::Speakers)};
    if (mic.destination < 0 ||
        (mic.source = FindSource(*mixer, mic.destination, MixerComponent::Microphone)) < 0)
        return 0;
    std::vector<std::int32_t> values;
    if (!HasControls(*mixer, mic) ||
        !mixer->GetValues(mic.destination, mic.source, MixerControlType::Mute, values) || values.empty())
        return 0;
    if (values[0] == 0)
        WriteAll(*mixer, mic, MixerControlType::Mute, 1);
    return 1;
}

int CAudioMixer::MicPlaybackOff(const std::string& name)
{
    auto mixer = OpenMixer(name);
    if (!mixer)
        return 0;
    LineRef mic{FindDestination(*mixer, MixerComponent::Speakers)};
    if (mic.destination < 0 ||
        (mic.source = FindSource(*mixer, mic.destination, MixerComponent::Microphone)) < 0)
        return 0;
    // The three results of WriteAll pass through, so a caller can get -1 here as well as 0 and 1.
    return WriteAll(*mixer, mic, MixerControlType::OnOff, 0);
}

int CAudioMixer::SelectMicRecording(const std::string& name)
{
    auto mixer = OpenMixer(name);
    if (!mixer)
        return 0;
    const LineRef waveIn{FindDestination(*mixer, MixerComponent::WaveIn)};
    if (!HasControls(*mixer, waveIn))
        return 0;
    // A mux control is preferred; the mixer type is tried only when the line has none.
    MixerControlType type = MixerControlType::Mux;
    if (!mixer->HasControl(waveIn.destination, waveIn.source, type))
        type = MixerControlType::Mixer;
    std::vector<std::int32_t> values;
    if (!mixer->GetValues(waveIn.destination, waveIn.source, type, values))
        return 0;
    const auto items = mixer->GetItems(waveIn.destination, waveIn.source, type);
    const auto mic = std::find(items.begin(), items.end(), MixerComponent::Microphone);
    // The item's position becomes an index into values, so a position past their end counts as not
    // found.
    if (mic == items.end() || static_cast<std::size_t>(mic - items.begin()) >= values.size()) {
        m_micItem = kMicItemNotFound;
        return 0;
    }
    m_micItem = static_cast<int>(mic - items.begin());
    // Clearing all items before setting one leaves the microphone as the single source: with it at
    // position 1, {1, 0, 0} becomes {0, 1, 0}. If it is already on, the other items stay
    // untouched.
    if (values[m_micItem] == 0) {
        std::fill(values.begin(), values.end(), 0);
        values[m_micItem] = 1;
        mixer->SetValues(waveIn.destination, waveIn.source, type, values);
    }
    return 1;
}

int CAudioMixer::GetMicVolume(const std::string& name)
{
    auto mixer = OpenMixer(name);
    if (!mixer)
        return 0;
    LineRef line;
    // 0 means that the mixer did not open; a missing line gives 4500, the same as the lowest
    // reading.
    return FindMicRecordingLine(*mixer, line) ? ReadVolume(*mixer, line) : kMinVolume;
}

int CAudioMixer::GetWaveVolume(const std::string& name)
{
    auto mixer = OpenMixer(name);
    if (!mixer)
        return 0;
    LineRef wave{FindDestination(*mixer, MixerComponent::Speakers)};
    if (wave.destination < 0 ||
        (wave.source = FindSource(*mixer, wave.destination, MixerComponent::WaveOut)) < 0 ||
        !HasControls(*mixer, wave))
        return kMinVolume;
    return ReadVolume(*mixer, wave);
}

int CAudioMixer::SetMicVolume(const std::string& name, int value)
{
    auto mixer = OpenMixer(name);
    if (!mixer)
        return 0;
    LineRef line;
    if (!FindMicRecordingLine(*mixer, line))
        return 0;
    // The range written is wider than the one ReadVolume reports: a stored 0 reads back as 4500.
    return WriteAll(*mixer, line, MixerControlType::Volume, std::clamp(value, 0, 65535));
}

int CAudioMixer::SetWaveVolume(const std::string& name, int value)
{
    auto mixer = OpenMixer(name);
    if (!mixer)
        return 0;
    LineRef wave{FindDestination(*mixer, MixerComponent::Speakers)};
    if (!HasControls(*mixer, wave) ||
        (wave.source = FindSource(*mixer, wave.destination, MixerComponent::WaveOut)) < 0)
        return 0;
    // Only the microphone and on/off setters report a refusal.
    return WriteAll(*mixer, wave, MixerControlType::Volume, std::clamp(value, 0, 65535)) == 1 ? 1 : 0;
}
