/*
 * Turns sound into sample vectors and compares two of them by the shape of their loudness, not by
 * waveform. A test input comes from Phrase, goes to disk through WriteWav, and a recording comes
 * back through ReadWavSamples. BestEnvelopeMatch then passes both vectors through Envelope and
 * slides the shorter curve along the longer. The functions share no state but the fixed rate,
 * which both inputs must have for the comparison to hold.
 */
#pragma once

// Sound and picture checks of the whole-program media tests: 8 kHz mono WAV files in and out, a
// spoken phrase (espeak-ng when installed, else a tone sequence), and how well a recorded output
// follows an input (normalised correlation of their loudness envelopes over every delay).

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace e2e {

inline constexpr int kRate = 8000;

inline std::vector<std::int16_t> ReadWavSamples(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // The tag is searched for because other chunks may stand between the format and the samples.
    // The 8 bytes skipped are the tag and its 32-bit size, which is not read: all that follows
    // counts as 16-bit samples, and an odd last byte is dropped.
    const int data = bytes.indexOf("data");
    if (data < 0 || data + 8 > bytes.size())
        return {};
    const int start = data + 8;
    std::vector<std::int16_t> samples(static_cast<std::size_t>((bytes.size() - start) / 2));
    std::memcpy(samples.data(), bytes.constData() + start, samples.size() * 2);
    return samples;
}

inline bool WriteWav(const QString& path, const std::vector<std::int16_t>& samples)
{
    const auto put32 = [](QByteArray& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto put16 = [](QByteArray& out, std::uint16_t v) {
        out.append(static_cast<char>(v & 0xFF));
        out.append(static_cast<char>(v >> 8));
    };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    QByteArray out("RIFF");
    // The RIFF size leaves out its own 8 bytes: 8000 samples make 16000 data bytes, a size of
    // 16036 and a file of 16044.
    put32(out, 36 + bytes);
    out.append("WAVEfmt ");
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.append("data");
    put32(out, bytes);
    out.append(reinterpret_cast<const char*>(samples.data()), static_cast<int>(bytes));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

// A spoken phrase at 8 kHz: espeak-ng through ffmpeg when both are there, else tones whose pitch
// and rhythm depend on the seed.
inline std::vector<std::int16_t> Phrase(const QString& text, int seed, const QString& scratch)
{
    const QString espeak = QStandardPaths::findExecutable("espeak-ng");
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (!espeak.isEmpty() && !ffmpeg.isEmpty()) {
        const QString raw = scratch + "-raw.wav", low = scratch + "-8k.wav";
        if (QProcess::execute(espeak, {"-v", "ko", "-w", raw, text}) == 0 &&
            QProcess::execute(ffmpeg, {"-y", "-loglevel", "error", "-i", raw, "-ar", "8000", "-ac", "1",
                                       "-c:a", "pcm_s16le", low}) == 0) {
            std::vector<std::int16_t> samples = ReadWavSamples(low);
            // A result of half a second (4000 samples) or less is discarded, and the tones below
            // take over.
            if (samples.size() > kRate / 2)
                return samples;
        }
    }
    std::vector<std::int16_t> samples;
    for (int note = 0; note < 8; ++note) {
        // Pitches run from 300 to 1020 Hz. With seed 1, note 0 gives 3 % 9 = 3, so 570 Hz, and
        // lasts 1600 samples. Seed 3 repeats the sequence of seed 0.
        const double frequency = 300.0 + 90.0 * ((note * 7 + seed * 3) % 9);
        const int length = kRate / 10 * (1 + (note + seed) % 3);
        for (int i = 0; i < length; ++i)
            samples.push_back(static_cast<std::int16_t>(9000 * std::sin(2 * M_PI * frequency * i / kRate)));
        // Since all notes have the same amplitude, the pauses of 50 or 100 ms and the note lengths
        // shape the envelope.
        samples.insert(samples.end(), kRate / 20 * (1 + note % 2), 0);
    }
    return samples;
}

// Loudness per 20 ms.
inline std::vector<double> Envelope(const std::vector<std::int16_t>& samples)
{
    constexpr int kStep = kRate / 50;
    std::vector<double> out;
    // An incomplete last step is dropped: 8100 samples give 50 values of 160 samples each.
    for (std::size_t i = 0; i + kStep <= samples.size(); i += kStep) {
        double sum = 0;
        for (int j = 0; j < kStep; ++j)
            sum += std::abs(static_cast<double>(samples[i + j]));
        out.push_back(sum / kStep);
    }
    return out;
}

// The best normalised correlation of the phrase's envelope with any stretch of the recording's.
inline double BestEnvelopeMatch(const std::vector<std::int16_t>& recording,
                                const std::vector<std::int16_t>& phrase)
{
    const std::vector<double> r = Envelope(recording), p = Envelope(phrase);
    if (p.empty() || r.size() < p.size())
        return 0;
    double pMean = 0;
    for (double v : p)
        pMean += v;
    pMean /= static_cast<double>(p.size());
    double pNorm = 0;
    for (double v : p)
        pNorm += (v - pMean) * (v - pMean);
    // Starting at 0 means that opposite movement counts as no match.
    double best = 0;
    for (std::size_t lag = 0; lag + p.size() <= r.size(); ++lag) {
        // The mean is taken anew for each stretch, so neither volume nor a steady background level
        // changes the score.
        double rMean = 0;
        for (std::size_t i = 0; i < p.size(); ++i)
            rMean += r[lag + i];
        rMean /= static_cast<double>(p.size());
        double cross = 0, rNorm = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            cross += (r[lag + i] - rMean) * (p[i] - pMean);
            rNorm += (r[lag + i] - rMean) * (r[lag + i] - rMean);
        }
        // A flat stretch or phrase has norm 0 and is skipped, which avoids dividing by zero.
        if (rNorm > 0 && pNorm > 0)
            best = std::max(best, cross / std::sqrt(rNorm * pNorm));
    }
    return best;
}

} // namespace e2e
