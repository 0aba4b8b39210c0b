#pragma once

// The sound of the options and wizard tests: device lists of WAV and null devices, a scripted sound
// card mixer, and WAV files written and read back.
#include "app/CSoundDeviceNames.h"
#include "media/CAudioMixer.h"
#include "platform/mixer/CFakeMixerSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audiotest {

template <class Done> bool RunUntil(Done done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

inline void RunFor(int ms)
{
    RunUntil([] { return false; }, ms);
}

// A PCM WAV file of 8000 Hz, 16-bit, mono.
inline void WriteWav(const QString& path, const std::vector<std::int16_t>& samples, int rate = 8000,
                     int channels = 1)
{
    auto le = [](QByteArray& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    QByteArray file("RIFF");
    le(file, 36 + dataBytes, 4);
    file.append("WAVEfmt ");
    le(file, 16, 4);
    le(file, 1, 2);
    le(file, static_cast<std::uint32_t>(channels), 2);
    le(file, static_cast<std::uint32_t>(rate), 4);
    le(file, static_cast<std::uint32_t>(rate * 2 * channels), 4);
    le(file, static_cast<std::uint32_t>(2 * channels), 2);
    le(file, 16, 2);
    file.append("data");
    le(file, dataBytes, 4);
    file.append(reinterpret_cast<const char*>(samples.data()), static_cast<qsizetype>(dataBytes));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(file);
}

// The 16-bit sample whose 8-bit recording reads b (0..255).
inline std::int16_t SampleOf(int b)
{
    return static_cast<std::int16_t>((b - 128) * 256);
}

// Blocks of 240 samples whose first sample reads b, each of the blocks given.
inline std::vector<std::int16_t> Blocks(const std::vector<int>& firstSamples)
{
    std::vector<std::int16_t> samples;
    for (int b : firstSamples) {
        samples.push_back(SampleOf(b));
        samples.insert(samples.end(), 239, SampleOf(b));
    }
    return samples;
}

// A sound card: speakers (muted, wave-out volume, microphone monitor sounding and on) and a recording
// line whose selector is on line-in, with a microphone volume. Lines as CFakeMixerSystem keeps them.
inline CFakeMixerSystem::Mixer Card(const std::string& name)
{
    using C = MixerControlType;
    using Fake = CFakeMixerSystem;
    Fake::Line speakers{MixerComponent::Speakers, 2, {{C::Mute, {{1}, {}, false}}}, {}};
    speakers.sources.push_back({MixerComponent::WaveOut, 2, {{C::Volume, {{20000, 20000}, {}, false}}}, {}});
    speakers.sources.push_back(
        {MixerComponent::Microphone, 1, {{C::Mute, {{0}, {}, false}}, {C::OnOff, {{1}, {}, false}}}, {}});
    Fake::Line waveIn{MixerComponent::WaveIn,
                      2,
                      {{C::Mux, {{1, 0}, {MixerComponent::Other, MixerComponent::Microphone}, false}}},
                      {}};
    waveIn.sources.push_back({MixerComponent::Other, 2, {{C::Volume, {{1, 1}, {}, false}}}, {}});
    waveIn.sources.push_back({MixerComponent::Microphone, 1, {{C::Volume, {{33000}, {}, false}}}, {}});
    return {name, {speakers, waveIn}, true};
}

// Lines of a card in the fake, by what they are.
enum Line
{
    kSpeakers,
    kWaveOut,
    kMicMonitor,
    kRecording,
    kRecordingMic
};
inline CFakeMixerSystem::Control& ControlOf(CFakeMixerSystem& fake, int card, Line line,
                                            MixerControlType type)
{
    switch (line) {
    case kSpeakers:
        return fake.At(card, 0).controls[type];
    case kWaveOut:
        return fake.At(card, 0, 0).controls[type];
    case kMicMonitor:
        return fake.At(card, 0, 1).controls[type];
    case kRecording:
        return fake.At(card, 1).controls[type];
    case kRecordingMic:
        break;
    }
    return fake.At(card, 1, 1).controls[type];
}

// Two cards, named as ALSA names them, and devices of the sound layer: a device of each card, a WAV
// device that records in.wav and plays into out.wav, and the null device.
struct AudioRig
{
    AudioRig()
    {
        mixers.mixers.push_back(Card("HDA Intel PCH"));
        mixers.mixers.push_back(Card("USB Headset"));
        WriteWav(In(), Blocks(std::vector<int>(10, 168)));
        std::vector<std::int16_t> ramp(1200);
        for (std::size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = static_cast<std::int16_t>(i * 16 + 1);
        WriteWav(TestSound(), ramp);
    }

    QString In() const { return dir.filePath("in.wav"); }
    QString Out() const { return dir.filePath("out.wav"); }
    QString TestSound() const { return dir.filePath("test.wav"); }
    QString Wav() const { return QStringLiteral("wav:%1|%2").arg(In(), Out()); }

    CAudioDevices Devices()
    {
        CAudioDevices devices;
        devices.listDevices = [this](CSoundChannel::Direction direction) {
            const QStringList& names = direction == CSoundChannel::Direction::Player ? players : recorders;
            std::vector<std::string> out;
            for (const QString& name : names)
                out.push_back(name.toStdString());
            return out;
        };
        devices.createMixer = [this]() -> std::unique_ptr<CAudioMixer> {
            if (!hasMixer)
                return nullptr;
            return std::make_unique<CAudioMixer>(mixers);
        };
        devices.testSoundFile = TestSound();
        return devices;
    }

    QTemporaryDir dir;
    CFakeMixerSystem mixers;
    bool hasMixer = true;
    QStringList players{QStringLiteral("HDA Intel PCH: ALC892 Analog (hw:0,0)"),
                        QStringLiteral("USB Headset: USB Audio (hw:1,0)"), Wav(), QStringLiteral("null")};
    QStringList recorders{QStringLiteral("HDA Intel PCH: ALC892 Analog (hw:0,0)"),
                          QStringLiteral("USB Headset: USB Audio (hw:1,0)"), Wav(), QStringLiteral("null")};
};

} // namespace audiotest
