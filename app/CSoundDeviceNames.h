#pragma once

#include "platform/sound/CSoundChannel.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CAudioMixer;

// Where the options dialog and the audio tuning wizard find the machine's sound: the device names of
// the sound layer per direction (the names the media engine opens devices by), the mixer, and the test
// sound of the wizard. Tests hand in WAV and null devices and a scripted mixer.
struct CAudioDevices
{
    std::function<std::vector<std::string>(CSoundChannel::Direction)> listDevices;
    // Null: no mixer device.
    std::function<std::unique_ptr<CAudioMixer>()> createMixer;
    // The looping sample of the volume test (8000 Hz, 16-bit, mono WAV).
    QString testSoundFile;

    // The system's devices through the sound layer, the sound cards' mixers, "rock_loop.wav" of the
    // program's sounds.
    static CAudioDevices System();

    QStringList Players() const;
    QStringList Recorders() const;
};

// The two devices a user without saved names starts with: a name beginning "UAC" (else "USB", case as
// written) is a headset and serves voice chat, any other name serves the system sounds. Of several
// names of a kind the last one listed wins; a "UAC" name beats every "USB" name. Empty when the list
// holds no name of that kind.
struct CDefaultDevices
{
    QString soundDeviceID;
    QString sysSoundDeviceID;
};
CDefaultDevices ChooseDefaultDevices(const QStringList& players);

// The mixer of the sound card a device of the sound layer belongs to. A card's device is named
// "<card name>: <device name> (hw:<card>,<device>)", and the mixer carries the card name, so the
// mixer is the one whose name followed by ':' begins the device name (the longest such name); a name
// that is a mixer's name exactly is that mixer. Virtual devices ("default", "pulse", the null and WAV
// devices) belong to no card: the result is empty and the caller takes mixer 0, the first card.
std::string MixerNameForDevice(const std::string& device,
                               const std::function<bool(const std::string&)>& isMixer);
std::string MixerNameForDevice(const std::string& device, const CAudioMixer& mixer);
