// Mixer control against a scripted mixer topology.
#include "media/CAudioMixer.h"
#include "platform/mixer/CFakeMixerSystem.h"

#include <gtest/gtest.h>

namespace {

using Fake = CFakeMixerSystem;
using C = MixerControlType;

// Speakers (mute, wave-out volume, microphone monitor) and a wave-in line whose selector has a
// line-in and a microphone item, with a stereo microphone volume.
Fake::Mixer CardTopology(const std::string& name)
{
    // A control lists its values, its selector items and whether it refuses writes. Mute starts at
    // 1 so that unmuting has something to change.
    Fake::Line speakers{MixerComponent::Speakers, 2, {{C::Mute, {{1}, {}, false}}}, {}};
    // Source order matters: tests reach wave-out as At(0, 0, 0) and the microphone monitor as
    // At(0, 0, 1).
    speakers.sources.push_back({MixerComponent::WaveOut, 2, {{C::Volume, {{10000, 10000}, {}, false}}}, {}});
    speakers.sources.push_back(
        {MixerComponent::Microphone, 1, {{C::Mute, {{0}, {}, false}}, {C::OnOff, {{1}, {}, false}}}, {}});
    // The selector holds one flag per item, so {1, 0} starts on the line-in item and choosing the
    // microphone has to give {0, 1}.
    Fake::Line waveIn{MixerComponent::WaveIn,
                      2,
                      {{C::Mux, {{1, 0}, {MixerComponent::Other, MixerComponent::Microphone}, false}}},
                      {}};
    waveIn.sources.push_back({MixerComponent::Other, 2, {{C::Volume, {{1, 1}, {}, false}}}, {}});
    waveIn.sources.push_back({MixerComponent::Microphone, 2, {{C::Volume, {{30000, 40000}, {}, false}}}, {}});
    // Speakers are destination 0 and wave-in is destination 1, the second index of At.
    return {name, {speakers, waveIn}, true};
}

class AudioMixerTest : public ::testing::Test
{
protected:
    AudioMixerTest()
    {
        fake.mixers.push_back(CardTopology("Card A"));
        EXPECT_EQ(mixer.EnumMixers(), 1);
    }
    // Declared before mixer, which is constructed from it; members are built in this order and
    // destroyed in reverse.
    Fake fake;
    CAudioMixer mixer{fake};
};

TEST_F(AudioMixerTest, SetUpForVoiceChangesWhatNeedsChanging)
{
    EXPECT_EQ(mixer.UnmuteSpeakers("Card A"), 1);
    EXPECT_EQ(fake.At(0, 0).controls[C::Mute].values, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(mixer.MuteMicPlayback("Card A"), 1);
    EXPECT_EQ(fake.At(0, 0, 1).controls[C::Mute].values, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(mixer.MicPlaybackOff("Card A"), 1);
    EXPECT_EQ(fake.At(0, 0, 1).controls[C::OnOff].values, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(mixer.SelectMicRecordingByIndex(0), 1);
    EXPECT_EQ(mixer.GetMicItem(), 1);
    EXPECT_EQ(fake.At(0, 1).controls[C::Mux].values, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(fake.opened, 0); // each operation closes what it opened

    // Both repeated calls must return 1 while the write count stays put: 1 means the wanted state
    // holds, not that something was written.
    const int sets = fake.sets;
    EXPECT_EQ(mixer.SelectMicRecording("Card A"), 1); // already on the microphone
    EXPECT_EQ(mixer.UnmuteSpeakers("Card A"), 1);
    EXPECT_EQ(fake.sets, sets);
}

TEST_F(AudioMixerTest, SelectorWithoutMicrophoneStaysAsItWas)
{
    fake.At(0, 1).controls[C::Mux].items = {MixerComponent::Other, MixerComponent::Other};
    EXPECT_EQ(mixer.SelectMicRecording("Card A"), 0);
    EXPECT_EQ(mixer.GetMicItem(), CAudioMixer::kMicItemNotFound);
    // A failed search must leave the line-in flag set instead of clearing the selector.
    EXPECT_EQ(fake.At(0, 1).controls[C::Mux].values, (std::vector<std::int32_t>{1, 0}));
}

TEST_F(AudioMixerTest, VolumesReadClamped)
{
    struct Case
    {
        std::vector<std::int32_t> channels;
        int read;
    };
    // The loudest channel is read, wherever it stands, then limited to 4500..61557: {50000, 20000}
    // gives 50000, 65535 drops to 61557 and 3000 rises to 4500.
    const Case cases[] = {{{30000, 40000}, 40000}, {{65535}, 61557}, {{3000}, 4500}, {{50000, 20000}, 50000}};
    for (const auto& c : cases) {
        fake.At(0, 1, 1).controls[C::Volume].values = c.channels;
        EXPECT_EQ(mixer.GetMicVolume("Card A"), c.read);
    }
}

TEST_F(AudioMixerTest, SettersWriteEveryChannel)
{
    EXPECT_EQ(mixer.SetWaveVolume("Card A", 20000), 1);
    EXPECT_EQ(fake.At(0, 0, 0).controls[C::Volume].values, (std::vector<std::int32_t>{20000, 20000}));
    EXPECT_EQ(mixer.GetWaveVolumeByIndex(0), 20000);
    EXPECT_EQ(mixer.SetMicVolume("Card A", 12345), 1);
    EXPECT_EQ(fake.At(0, 1, 1).controls[C::Volume].values, (std::vector<std::int32_t>{12345, 12345}));
    // A refused write gives -1, distinct from the 0 for a part that was not found.
    fake.At(0, 1, 1).controls[C::Volume].refuseSet = true;
    EXPECT_EQ(mixer.SetMicVolume("Card A", 1), -1);
    fake.At(0, 0, 1).controls[C::OnOff].refuseSet = true;
    EXPECT_EQ(mixer.MicPlaybackOff("Card A"), -1);
}

TEST_F(AudioMixerTest, MissingPartsGiveTheirResults)
{
    // An unknown card reads as 0, below the 4500 floor of a real reading, so callers can tell the
    // two apart.
    EXPECT_EQ(mixer.GetMicVolume("No Such Card"), 0);
    EXPECT_EQ(mixer.UnmuteSpeakers("No Such Card"), 0);
    EXPECT_EQ(mixer.GetWaveVolumeByIndex(9), 0);

    // Without a wave-out source no other line stands in for it.
    fake.At(0, 0).sources[0].component = MixerComponent::Other;
    // The card exists but has no wave-out, so the floor comes back, not the 10000 still held by
    // the renamed source.
    EXPECT_EQ(mixer.GetWaveVolume("Card A"), 4500);
    EXPECT_EQ(mixer.SetWaveVolume("Card A", 30000), 0);
    EXPECT_EQ(fake.At(0, 0, 0).controls[C::Volume].values, (std::vector<std::int32_t>{10000, 10000}));

    // The microphone source stays and only its volume control goes; the reading falls back to the
    // floor as well.
    fake.At(0, 1, 1).controls.erase(C::Volume);
    EXPECT_EQ(mixer.GetMicVolume("Card A"), 4500);
    fake.At(0, 0).controls.clear();
    EXPECT_EQ(mixer.UnmuteSpeakers("Card A"), 0);
}

TEST(AudioMixerTable, OnlyTenMixersAreNamed)
{
    Fake fake;
    for (int i = 0; i < 12; ++i)
        fake.mixers.push_back(CardTopology("Card " + std::to_string(i)));
    CAudioMixer mixer(fake);
    EXPECT_EQ(mixer.EnumMixers(), 10);
    EXPECT_EQ(mixer.FindMixer("Card 9"), 9);
    // The fake does list this card, but at index 11, past the ten that are enumerated.
    EXPECT_EQ(mixer.FindMixer("Card 11"), -1);
}

TEST(AudioMixerTable, MicrophoneVolumeOnTheDestinationWhenItHasOneConnection)
{
    Fake fake;
    Fake::Mixer m = CardTopology("Card");
    // Removes the microphone source, leaving line-in alone with volume 1. Reading that one would
    // give 4500, so 22000, the louder of 22000 and 21000, can only come from the destination.
    m.destinations[1].sources.pop_back();
    m.destinations[1].controls[C::Volume] = {{22000, 21000}, {}, false};
    fake.mixers.push_back(m);
    CAudioMixer mixer(fake);
    mixer.EnumMixers();
    EXPECT_EQ(mixer.GetMicVolume("Card"), 22000);
}

} // namespace
