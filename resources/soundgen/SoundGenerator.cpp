// Writes the program's own alert sound: a soft two-note chime (E6 then A6) with a short decay, 22.05 kHz
// 16-bit mono PCM. Run by hand; the file is committed:
//   talvora-soundgen <repo>/resources/sounds/alert2.wav
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr int kRate = 22050;

void PutLe(std::vector<char>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// One note: a sine with its octave, a 5 ms attack and an exponential decay.
void AddNote(std::vector<double>& samples, double startSec, double freq, double lengthSec)
{
    const int start = static_cast<int>(startSec * kRate);
    const int count = static_cast<int>(lengthSec * kRate);
    if (samples.size() < static_cast<std::size_t>(start + count))
        samples.resize(static_cast<std::size_t>(start + count));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = std::min(1.0, t / 0.005);
        const double decay = std::exp(-t * 9.0);
        const double tone = std::sin(2 * M_PI * freq * t) + 0.25 * std::sin(4 * M_PI * freq * t);
        samples[static_cast<std::size_t>(start + i)] += 0.32 * attack * decay * tone;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <out.wav>\n", argv[0]);
        return 2;
    }
    std::vector<double> samples;
    AddNote(samples, 0.0, 1318.5, 0.35);
    AddNote(samples, 0.12, 1760.0, 0.45);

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
    PutLe(file, kRate, 4);
    PutLe(file, kRate * 2, 4);
    PutLe(file, 2, 2);
    PutLe(file, 16, 2);
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    PutLe(file, static_cast<std::uint32_t>(data.size()), 4);
    file.insert(file.end(), data.begin(), data.end());
    std::ofstream out(argv[1], std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    return out ? 0 : 1;
}
