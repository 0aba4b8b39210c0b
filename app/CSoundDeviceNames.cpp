#include "app/CSoundDeviceNames.h"

#include "app/CWavePlayer.h"
#include "media/CAudioMixer.h"

namespace {

QStringList ToQStrings(const std::vector<std::string>& names)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string& name : names)
        list.append(QString::fromStdString(name));
    return list;
}

} // namespace

CAudioDevices CAudioDevices::System()
{
    CAudioDevices devices;
    devices.listDevices = [](CSoundChannel::Direction direction) {
        return CSoundChannel::GetDeviceNames(direction);
    };
    devices.createMixer = [] { return std::make_unique<CAudioMixer>(); };
    devices.testSoundFile = CWavePlayer::SoundFile(QStringLiteral("rock_loop.wav"));
    return devices;
}

QStringList CAudioDevices::Players() const
{
    return listDevices ? ToQStrings(listDevices(CSoundChannel::Direction::Player)) : QStringList();
}

QStringList CAudioDevices::Recorders() const
{
    return listDevices ? ToQStrings(listDevices(CSoundChannel::Direction::Recorder)) : QStringList();
}

CDefaultDevices ChooseDefaultDevices(const QStringList& players)
{
    CDefaultDevices chosen;
    QString uac, usb;
    for (const QString& name : players) {
        if (name.startsWith(QStringLiteral("UAC")))
            uac = name;
        else if (name.startsWith(QStringLiteral("USB")))
            usb = name;
        else
            chosen.sysSoundDeviceID = name;
    }
    chosen.soundDeviceID = uac.isEmpty() ? usb : uac;
    return chosen;
}

std::string MixerNameForDevice(const std::string& device,
                               const std::function<bool(const std::string&)>& isMixer)
{
    if (device.empty())
        return {};
    if (isMixer(device))
        return device;
    // From the longest prefix down: a card name may itself hold a colon.
    for (auto colon = device.rfind(':'); colon != std::string::npos && colon > 0;
         colon = device.rfind(':', colon - 1)) {
        const std::string card = device.substr(0, colon);
        if (isMixer(card))
            return card;
    }
    return {};
}

std::string MixerNameForDevice(const std::string& device, const CAudioMixer& mixer)
{
    return MixerNameForDevice(device,
                              [&mixer](const std::string& name) { return mixer.FindMixer(name) >= 0; });
}
