/*
 * Turns a device name and a direction into an open channel, and answers device queries through the
 * PortAudio class. Fixed names and prefixes are tried first, so whatever they leave over goes to
 * PortAudio.
 */
#include "platform/sound/CSoundChannel.h"

#include "platform/sound/CNullSoundChannel.h"
#include "platform/sound/CPortAudioChannel.h"
#include "platform/sound/CWavFileChannel.h"

namespace {

constexpr std::string_view kWav = "wav:";
constexpr std::string_view kWavUnpaced = "wav-unpaced:";

// "IN|OUT": the part for the direction.
std::string WavPath(std::string_view entry, CSoundChannel::Direction direction)
{
    // With "a.wav|b.wav" a recorder gets "a.wav" and a player "b.wav". Without a bar the whole
    // text belongs to the recorder and the player gets an empty path.
    const auto bar = entry.find('|');
    if (direction == CSoundChannel::Direction::Recorder)
        return std::string(entry.substr(0, bar));
    return bar == std::string_view::npos ? std::string() : std::string(entry.substr(bar + 1));
}

template <typename T> std::unique_ptr<CSoundChannel> IfOpen(std::unique_ptr<T> channel)
{
    // A channel that failed to open is destroyed here, so callers of Open only test for null.
    if (!channel->IsOpen())
        return nullptr;
    return channel;
}

} // namespace

std::unique_ptr<CSoundChannel> CSoundChannel::Open(const std::string& name, Direction direction)
{
    const std::string_view n(name);
    if (n == "null")
        return std::make_unique<CNullSoundChannel>(direction, true);
    if (n == "null-unpaced")
        return std::make_unique<CNullSoundChannel>(direction, false);
    // The order does not matter: the prefixes already differ at their fourth character.
    for (const auto& [prefix, paced] : {std::pair{kWav, true}, std::pair{kWavUnpaced, false}}) {
        if (n.starts_with(prefix))
            return IfOpen(std::make_unique<CWavFileChannel>(
                name, direction, WavPath(n.substr(prefix.size()), direction), paced));
    }
    return IfOpen(std::make_unique<CPortAudioChannel>(name, direction));
}

std::vector<std::string> CSoundChannel::GetDeviceNames(Direction direction)
{
    return CPortAudioChannel::ListDevices(direction);
}

std::string CSoundChannel::GetDefaultDevice(Direction direction)
{
    return CPortAudioChannel::DefaultDevice(direction);
}
