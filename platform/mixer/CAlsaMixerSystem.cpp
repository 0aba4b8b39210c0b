#include "platform/mixer/CAlsaMixerSystem.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

namespace {

enum class Kind
{
    Switch,       // playback switch, value as is
    SwitchInvert, // playback switch, muted = switch off
    PlaybackVolume,
    CaptureVolume,
    Enum
};

// Ties a control to the ALSA element behind it and to the way its values are translated. elem
// belongs to the mixer handle and is valid until that is closed.
struct Binding
{
    snd_mixer_elem_t* elem = nullptr;
    Kind kind = Kind::Switch;
};

struct Line
{
    MixerComponent component = MixerComponent::Other;
    std::map<MixerControlType, Binding> controls;
};

// Maps v linearly from one range to the other, after clamping it to the source range. The division
// truncates: 16 in 0..31 becomes 16 * 65535 / 31 = 33824 in 0..65535. An empty source range gives
// to0, which also avoids dividing by zero.
long Scale(long v, long from0, long from1, long to0, long to1)
{
    if (from1 <= from0)
        return to0;
    return to0 + (std::clamp(v, from0, from1) - from0) * (to1 - to0) / (from1 - from0);
}

// Gives one component per selector item, in item order, so a position is also the ALSA item
// number. A name that starts with "Mic", such as "Mic Boost", counts as a microphone, while "Front
// Mic" does not.
std::vector<MixerComponent> GetItemsOf(snd_mixer_elem_t* e)
{
    std::vector<MixerComponent> items;
    const int n = snd_mixer_selem_get_enum_items(e);
    for (int i = 0; i < n; ++i) {
        std::array<char, 64> name{};
        // The length passed is one less than the zeroed buffer, which leaves room for a closing
        // zero byte.
        snd_mixer_selem_get_enum_item_name(e, i, name.size() - 1, name.data());
        const bool mic = std::string_view(name.data()).starts_with("Mic");
        items.push_back(mic ? MixerComponent::Microphone : MixerComponent::Other);
    }
    return items;
}

// Owns one open mixer handle. The lines are built in the constructor and not changed afterwards,
// so pointers returned by Find and Bind last as long as the device.
class CAlsaMixerDevice : public CMixerDevice
{
public:
    CAlsaMixerDevice(snd_mixer_t* mixer, std::string name) : m_mixer(mixer), m_name(std::move(name))
    {
        Build();
    }
    ~CAlsaMixerDevice() override { snd_mixer_close(m_mixer); }

    std::string GetName() const override { return m_name; }
    int GetDestinationCount() const override { return static_cast<int>(m_dests.size()); }

    bool GetLine(int d, int s, MixerLine& line) const override
    {
        const Line* l = Find(d, s);
        if (!l)
            return false;
        line.component = l->component;
        line.channels = Channels(*l);
        line.connections = s == kDestinationLine ? static_cast<int>(m_sources[d].size()) : 0;
        line.controls = static_cast<int>(l->controls.size());
        return true;
    }

    bool HasControl(int d, int s, MixerControlType type) const override
    {
        return Bind(d, s, type) != nullptr;
    }

    bool GetValues(int d, int s, MixerControlType type, std::vector<std::int32_t>& values) const override;
    bool SetValues(int d, int s, MixerControlType type, const std::vector<std::int32_t>& values) override;
    std::vector<MixerComponent> GetItems(int d, int s, MixerControlType type) const override;

private:
    void Build();
    snd_mixer_elem_t* Elem(const char* name) const;
    const Line* Find(int d, int s) const;
    const Binding* Bind(int d, int s, MixerControlType type) const;
    static int Channels(const Line& line);
    static int ChannelCount(const Binding& b);

    snd_mixer_t* m_mixer;
    std::string m_name;
    std::vector<Line> m_dests;
    std::vector<std::vector<Line>> m_sources;
};

snd_mixer_elem_t* CAlsaMixerDevice::Elem(const char* name) const
{
    snd_mixer_selem_id_t* id = nullptr;
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_name(id, name);
    snd_mixer_selem_id_set_index(id, 0);
    return snd_mixer_find_selem(m_mixer, id);
}

// Picks for each control the first name whose element exists and has the needed ability. A
// destination is created even when nothing is found for it, so the speakers stay at 0 and
// recording at 1.
void CAlsaMixerDevice::Build()
{
    auto first = [this](std::initializer_list<const char*> names, auto pred) -> snd_mixer_elem_t* {
        for (const char* n : names)
            if (snd_mixer_elem_t* e = Elem(n); e && pred(e))
                return e;
        return nullptr;
    };
    Line speakers{MixerComponent::Speakers, {}};
    if (auto* e = first({"Master", "Speaker"}, snd_mixer_selem_has_playback_switch))
        speakers.controls[MixerControlType::Mute] = {e, Kind::SwitchInvert};
    std::vector<Line> speakerSources;
    if (auto* e = first({"PCM", "Master"}, snd_mixer_selem_has_playback_volume))
        speakerSources.push_back(
            {MixerComponent::WaveOut, {{MixerControlType::Volume, {e, Kind::PlaybackVolume}}}});
    // One switch serves two controls with opposite values: when it is on, Mute reads 0 and OnOff
    // reads 1.
    if (auto* e = first({"Mic"}, snd_mixer_selem_has_playback_switch))
        speakerSources.push_back({MixerComponent::Microphone,
                                  {{MixerControlType::Mute, {e, Kind::SwitchInvert}},
                                   {MixerControlType::OnOff, {e, Kind::Switch}}}});

    Line recording{MixerComponent::WaveIn, {}};
    if (auto* e = first({"Capture", "Mic"}, snd_mixer_selem_has_capture_volume))
        recording.controls[MixerControlType::Volume] = {e, Kind::CaptureVolume};
    std::vector<Line> recordingSources;
    // The names come in the opposite order to those of the recording line. On a card with only one
    // of the two elements both lines share it, so setting one volume moves the other.
    auto* micVolume = first({"Mic", "Capture"}, snd_mixer_selem_has_capture_volume);
    if (auto* e = first({"Capture Source", "Input Source"}, snd_mixer_selem_is_enumerated)) {
        recording.controls[MixerControlType::Mux] = {e, Kind::Enum};
        // Items that are no microphone still get a line, without controls, so that a source's
        // number stays equal to its item number in the Mux values.
        for (MixerComponent c : GetItemsOf(e)) {
            Line src{c, {}};
            if (c == MixerComponent::Microphone && micVolume)
                src.controls[MixerControlType::Volume] = {micVolume, Kind::CaptureVolume};
            recordingSources.push_back(src);
        }
    } else if (micVolume) {
        recordingSources.push_back(
            {MixerComponent::Microphone, {{MixerControlType::Volume, {micVolume, Kind::CaptureVolume}}}});
    }
    // Both vectors are indexed by the destination number and must keep the same order and length.
    m_dests = {speakers, recording};
    m_sources = {speakerSources, recordingSources};
}

const Line* CAlsaMixerDevice::Find(int d, int s) const
{
    if (d < 0 || d >= static_cast<int>(m_dests.size()))
        return nullptr;
    if (s == kDestinationLine)
        return &m_dests[d];
    if (s < 0 || s >= static_cast<int>(m_sources[d].size()))
        return nullptr;
    return &m_sources[d][s];
}

const Binding* CAlsaMixerDevice::Bind(int d, int s, MixerControlType type) const
{
    const Line* l = Find(d, s);
    if (!l)
        return nullptr;
    auto it = l->controls.find(type);
    return it == l->controls.end() ? nullptr : &it->second;
}

int CAlsaMixerDevice::ChannelCount(const Binding& b)
{
    int n = 0;
    const bool capture = b.kind == Kind::CaptureVolume;
    for (int ch = 0; ch <= SND_MIXER_SCHN_LAST; ++ch) {
        const auto c = static_cast<snd_mixer_selem_channel_id_t>(ch);
        if (capture ? snd_mixer_selem_has_capture_channel(b.elem, c)
                    : snd_mixer_selem_has_playback_channel(b.elem, c))
            ++n;
    }
    // An element that reports no channel still counts as one, so the loop in GetValues runs at
    // least once.
    return std::max(n, 1);
}

int CAlsaMixerDevice::Channels(const Line& line)
{
    auto it = line.controls.find(MixerControlType::Volume);
    return it == line.controls.end() ? 1 : ChannelCount(it->second);
}

bool CAlsaMixerDevice::GetValues(int d, int s, MixerControlType type, std::vector<std::int32_t>& values) const
{
    const Binding* b = Bind(d, s, type);
    if (!b)
        return false;
    values.clear();
    if (b->kind == Kind::Enum) {
        unsigned int item = 0;
        if (snd_mixer_selem_get_enum_item(b->elem, SND_MIXER_SCHN_FRONT_LEFT, &item) < 0)
            return false;
        const int n = snd_mixer_selem_get_enum_items(b->elem);
        // Item 2 of 4 reads as 0, 0, 1, 0.
        for (int i = 0; i < n; ++i)
            values.push_back(static_cast<unsigned>(i) == item ? 1 : 0);
        return true;
    }
    const int channels = ChannelCount(*b);
    for (int ch = 0; ch < channels; ++ch) {
        const auto c = static_cast<snd_mixer_selem_channel_id_t>(ch);
        long v = 0, lo = 0, hi = 0;
        switch (b->kind) {
        case Kind::Switch:
        case Kind::SwitchInvert: {
            int on = 0;
            snd_mixer_selem_get_playback_switch(b->elem, c, &on);
            values.push_back(b->kind == Kind::Switch ? on : !on);
            // Goes on with the next channel, because a switch value must not reach the volume
            // scaling below.
            continue;
        }
        case Kind::PlaybackVolume:
            snd_mixer_selem_get_playback_volume_range(b->elem, &lo, &hi);
            snd_mixer_selem_get_playback_volume(b->elem, c, &v);
            break;
        case Kind::CaptureVolume:
            snd_mixer_selem_get_capture_volume_range(b->elem, &lo, &hi);
            snd_mixer_selem_get_capture_volume(b->elem, c, &v);
            break;
        case Kind::Enum:
            break;
        }
        values.push_back(static_cast<std::int32_t>(Scale(v, lo, hi, 0, 65535)));
    }
    return true;
}

bool CAlsaMixerDevice::SetValues(int d, int s, MixerControlType type, const std::vector<std::int32_t>& values)
{
    const Binding* b = Bind(d, s, type);
    if (!b || values.empty())
        return false;
    if (b->kind == Kind::Enum) {
        // The first value that is exactly 1 selects the item: 0, 1, 0 picks item 1. Without one,
        // nothing is changed.
        const auto it = std::find(values.begin(), values.end(), 1);
        if (it == values.end())
            return false;
        return snd_mixer_selem_set_enum_item(b->elem, SND_MIXER_SCHN_FRONT_LEFT,
                                             static_cast<unsigned>(it - values.begin())) == 0;
    }
    // Each call below stands to the left of && ok, so the remaining channels are still set after
    // one has failed. Channels beyond the end of values keep their setting.
    bool ok = true;
    for (std::size_t ch = 0; ch < values.size(); ++ch) {
        const auto c = static_cast<snd_mixer_selem_channel_id_t>(ch);
        long lo = 0, hi = 0;
        switch (b->kind) {
        case Kind::Switch:
            ok = snd_mixer_selem_set_playback_switch(b->elem, c, values[ch] != 0) == 0 && ok;
            break;
        case Kind::SwitchInvert:
            ok = snd_mixer_selem_set_playback_switch(b->elem, c, values[ch] == 0) == 0 && ok;
            break;
        case Kind::PlaybackVolume:
            snd_mixer_selem_get_playback_volume_range(b->elem, &lo, &hi);
            ok = snd_mixer_selem_set_playback_volume(b->elem, c, Scale(values[ch], 0, 65535, lo, hi)) == 0 &&
                 ok;
            break;
        case Kind::CaptureVolume:
            snd_mixer_selem_get_capture_volume_range(b->elem, &lo, &hi);
            ok = snd_mixer_selem_set_capture_volume(b->elem, c, Scale(values[ch], 0, 65535, lo, hi)) == 0 &&
                 ok;
            break;
        case Kind::Enum:
            break;
        }
    }
    return ok;
}

std::vector<MixerComponent> CAlsaMixerDevice::GetItems(int d, int s, MixerControlType type) const
{
    const Binding* b = Bind(d, s, type);
    if (!b || b->kind != Kind::Enum)
        return {};
    return GetItemsOf(b->elem);
}

} // namespace

CAlsaMixerSystem::CAlsaMixerSystem()
{
    int card = -1;
    // Starting from -1, snd_card_next steps to the next card and gives -1 after the last. Card
    // numbers can have gaps, so the number is stored beside the name.
    while (snd_card_next(&card) == 0 && card >= 0) {
        char* name = nullptr;
        if (snd_card_get_name(card, &name) == 0 && name) {
            m_cards.push_back({card, name});
            std::free(name);
        }
    }
}

std::string CAlsaMixerSystem::GetMixerName(int index) const
{
    return index >= 0 && index < GetMixerCount() ? m_cards[index].name : std::string();
}

std::unique_ptr<CMixerDevice> CAlsaMixerSystem::OpenMixer(int index)
{
    if (index < 0 || index >= GetMixerCount())
        return nullptr;
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0)
        return nullptr;
    // Uses the card's own number, not index: with cards 0 and 2 present, index 1 opens hw:2.
    const std::string hw = "hw:" + std::to_string(m_cards[index].number);
    // The elements can be found only after attach, register and load have run in this order;
    // Build, run by the device's constructor, depends on it.
    if (snd_mixer_attach(mixer, hw.c_str()) < 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 ||
        snd_mixer_load(mixer) < 0) {
        snd_mixer_close(mixer);
        return nullptr;
    }
    // The device takes over the handle and closes it in its destructor.
    return std::make_unique<CAlsaMixerDevice>(mixer, m_cards[index].name);
}
