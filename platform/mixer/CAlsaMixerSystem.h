#pragma once

#include "platform/mixer/CMixerDevice.h"

// The sound cards' mixers through ALSA's simple mixer elements, mapped onto lines:
//   destination 0, speakers: MUTE from the "Master" (else "Speaker") playback switch;
//     source wave-out: VOLUME from the "PCM" (else "Master") playback volume;
//     source microphone, when the card has a "Mic" playback switch: MUTE and ON/OFF on it;
//   destination 1, recording: VOLUME from the "Capture" (else "Mic") capture volume, and MUX from
//     the "Capture Source" (else "Input Source") enumeration, an item named "Mic..." being a
//     microphone; each item is a source line of its kind, the microphone's VOLUME the
//     "Mic" (else "Capture") capture volume.
// Volumes are scaled between 0..65535 and the element's own range.
class CAlsaMixerSystem : public CMixerSystem
{
public:
    CAlsaMixerSystem();

    int GetMixerCount() const override { return static_cast<int>(m_cards.size()); }
    std::string GetMixerName(int index) const override;
    std::unique_ptr<CMixerDevice> OpenMixer(int index) override;

private:
    struct Card
    {
        int number;
        std::string name;
    };
    std::vector<Card> m_cards;
};
