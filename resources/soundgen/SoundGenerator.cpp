// Writes the program's own sounds, chosen by the output file's name. Run by hand; the files are
// committed:
//   talvora-soundgen <repo>/resources/sounds/alert2.wav     a soft two-note chime (E6 then A6) with a
//                                                           short decay, 22.05 kHz 16-bit mono PCM
//   talvora-soundgen <repo>/resources/sounds/rock_loop.wav  the audio wizard's volume test: a
//                                                           four-second drum and bass loop that joins
//                                                           end to start, 8 kHz 16-bit mono PCM
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

void PutLe(std::vector<char>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void Grow(std::vector<double>& samples, std::size_t size)
{
    if (samples.size() < size)
        samples.resize(size);
}

// One note: a sine with its octave, a 5 ms attack and an exponential decay.
void AddNote(std::vector<double>& samples, int rate, double startSec, double freq, double lengthSec)
{
    const int start = static_cast<int>(startSec * rate);
    const int count = static_cast<int>(lengthSec * rate);
    Grow(samples, static_cast<std::size_t>(start + count));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double attack = std::min(1.0, t / 0.005);
        const double decay = std::exp(-t * 9.0);
        const double tone = std::sin(2 * M_PI * freq * t) + 0.25 * std::sin(4 * M_PI * freq * t);
        samples[static_cast<std::size_t>(start + i)] += 0.32 * attack * decay * tone;
    }
}

std::vector<double> Chime(int rate)
{
    std::vector<double> samples;
    AddNote(samples, rate, 0.0, 1318.5, 0.35);
    AddNote(samples, rate, 0.12, 1760.0, 0.45);
    return samples;
}

// A kick: a sine falling from 120 to 50 Hz with a fast decay.
void AddKick(std::vector<double>& samples, int rate, double startSec)
{
    const int start = static_cast<int>(startSec * rate);
    const int count = rate / 4;
    Grow(samples, static_cast<std::size_t>(start + count));
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        phase += 2 * M_PI * (50 + 70 * std::exp(-t * 30)) / rate;
        samples[static_cast<std::size_t>(start + i)] += 0.55 * std::exp(-t * 14) * std::sin(phase);
    }
}

// A snare or hat: noise from a fixed generator (the file is the same on every run) with a decay.
void AddNoise(std::vector<double>& samples, int rate, double startSec, double lengthSec, double level,
              std::uint32_t& seed)
{
    const int start = static_cast<int>(startSec * rate);
    const int count = static_cast<int>(lengthSec * rate);
    Grow(samples, static_cast<std::size_t>(start + count));
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = static_cast<double>(seed >> 8) / (1 << 24) * 2 - 1;
        const double t = static_cast<double>(i) / rate;
        samples[static_cast<std::size_t>(start + i)] += level * std::exp(-t * 5 / lengthSec) * noise;
    }
}

// A bass note: a softened square wave.
void AddBass(std::vector<double>& samples, int rate, double startSec, double freq, double lengthSec)
{
    const int start = static_cast<int>(startSec * rate);
    const int count = static_cast<int>(lengthSec * rate);
    Grow(samples, static_cast<std::size_t>(start + count));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double envelope = std::min(1.0, t / 0.01) * std::min(1.0, (lengthSec - t) / 0.02);
        const double wave = std::tanh(3 * std::sin(2 * M_PI * freq * t));
        samples[static_cast<std::size_t>(start + i)] += 0.22 * envelope * wave;
    }
}

std::vector<double> RockLoop(int rate)
{
    constexpr double kBeat = 0.5; // 120 beats a minute, eight beats
    std::vector<double> samples(static_cast<std::size_t>(8 * kBeat * rate));
    std::uint32_t seed = 12345;
    const double bass[8] = {82.41, 82.41, 98.00, 110.00, 82.41, 82.41, 123.47, 110.00};
    for (int beat = 0; beat < 8; ++beat) {
        const double at = beat * kBeat;
        if (beat % 2 == 0)
            AddKick(samples, rate, at);
        else
            AddNoise(samples, rate, at, 0.18, 0.35, seed);
        AddNoise(samples, rate, at + kBeat / 2, 0.05, 0.15, seed);
        AddBass(samples, rate, at, bass[beat], kBeat * 0.9);
    }
    // What rings past the end belongs to the start, so that the loop joins without a click.
    const std::size_t length = static_cast<std::size_t>(8 * kBeat * rate);
    for (std::size_t i = length; i < samples.size(); ++i)
        samples[i - length] += samples[i];
    samples.resize(length);
    return samples;
}

bool WriteWav(const char* path, int rate, const std::vector<double>& samples)
{
    std::vector<char> data;
    for (double s : samples) {
        const double clamped = std::max(-1.0, std::min(1.0, s));
        PutLe(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(clamped * 32767)), 2);
    }
    std::vector<char> file;
    file.insert(file.end(), {'R', 'I', 'F', 'F'});
    PutLe(file, static_cast<std::uint32_t>(36 + data.size()), 4);
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(file, 16, 4);
    PutLe(file, 1, 2); // PCM
    PutLe(file, 1, 2); // mono
    PutLe(file, static_cast<std::uint32_t>(rate), 4);
    PutLe(file, static_cast<std::uint32_t>(rate * 2), 4);
    PutLe(file, 2, 2);
    PutLe(file, 16, 2);
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    PutLe(file, static_cast<std::uint32_t>(data.size()), 4);
    file.insert(file.end(), data.begin(), data.end());
    std::ofstream out(path, std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <out.wav>\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (name == "rock_loop.wav")
        return WriteWav(argv[1], 8000, RockLoop(8000)) ? 0 : 1;
    return WriteWav(argv[1], 22050, Chime(22050)) ? 0 : 1;
}
