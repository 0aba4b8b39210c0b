#pragma once

#include "platform/mixer/CMixerDevice.h"

#include <array>
#include <memory>
#include <string>

// Sets up the sound card's mixer for voice and reads and sets the microphone's recording volume
// and the wave playback volume. Each operation opens the mixer by name (or by its index in the
// name table), does its work and closes it again.
class CAudioMixer
{
public:
    static constexpr int kMaxMixers = 10;
    static constexpr int kNameSize = 64;
    static constexpr int kMicItemNotFound = 1000;
    static constexpr int kMinVolume = 4500;
    static constexpr int kMaxVolume = 61557;

    // The sound cards' mixers through ALSA.
    CAudioMixer();
    // Mixers of the given system (a fake in tests); it must outlive this object.
    explicit CAudioMixer(CMixerSystem& system);

    // Fills the name table with the mixers that open (at most kMaxMixers): their number.
    int EnumMixers();
    int FindMixer(const std::string& name) const;
    std::unique_ptr<CMixerDevice> OpenMixer(const std::string& name);
    static int FindDestination(const CMixerDevice& mixer, MixerComponent type);
    static int FindSource(const CMixerDevice& mixer, int destination, MixerComponent type);

    int UnmuteSpeakers(const std::string& name);
    int MuteMicPlayback(const std::string& name);
    int MicPlaybackOff(const std::string& name);
    int SelectMicRecording(const std::string& name);
    int GetMicVolume(const std::string& name);
    int GetWaveVolume(const std::string& name);
    int SetMicVolume(const std::string& name, int value);
    int SetWaveVolume(const std::string& name, int value);

    int UnmuteSpeakersByIndex(int index) { return UnmuteSpeakers(NameAt(index)); }
    int MuteMicPlaybackByIndex(int index) { return MuteMicPlayback(NameAt(index)); }
    int MicPlaybackOffByIndex(int index) { return MicPlaybackOff(NameAt(index)); }
    int SelectMicRecordingByIndex(int index) { return SelectMicRecording(NameAt(index)); }
    int GetMicVolumeByIndex(int index) { return GetMicVolume(NameAt(index)); }
    int GetWaveVolumeByIndex(int index) { return GetWaveVolume(NameAt(index)); }
    int SetMicVolumeByIndex(int index, int value) { return SetMicVolume(NameAt(index), value); }
    int SetWaveVolumeByIndex(int index, int value) { return SetWaveVolume(NameAt(index), value); }

    int GetMicItem() const { return m_micItem; }

private:
    struct LineRef
    {
        int destination = -1;
        int source = CMixerDevice::kDestinationLine;
    };

    std::string NameAt(int index) const;
    static bool HasControls(const CMixerDevice& mixer, LineRef line);
    // The microphone's recording line: the wave-in destination itself, or its microphone source
    // when the destination has several connections and is not destination 0.
    static bool FindMicRecordingLine(const CMixerDevice& mixer, LineRef& line);
    static int ReadVolume(const CMixerDevice& mixer, LineRef line);
    static int WriteAll(CMixerDevice& mixer, LineRef line, MixerControlType type, int value);

    std::unique_ptr<CMixerSystem> m_ownedSystem;
    CMixerSystem& m_system;
    int m_mixerCount;
    std::array<std::array<char, kNameSize>, kMaxMixers> m_names{};
    int m_micItem = kMicItemNotFound;
};
