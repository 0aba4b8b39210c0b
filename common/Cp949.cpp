#include "common/Cp949.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace cp949 {
namespace {

// One converter per thread and direction: iconv descriptors carry shift state and are not thread-safe.
class Converter
{
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (IsOpen()) {
            iconv_close(m_cd);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts input; on an unconvertible or malformed sequence appends `replacement` and skips
    // the length that `skip` gives for the bytes at that point.
    template <typename Skip> std::string Run(std::string_view input, std::string_view replacement, Skip skip)
    {
        std::string out;
        if (!IsOpen()) {
            return out;
        }
        out.reserve(input.size() * 2 + 8);
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        // EILSEQ or EINVAL (truncated at the end): replace and move on.
        while (!Convert(in, inLeft, out)) {
            out.append(replacement);
            const std::size_t n = std::min(inLeft, skip(std::string_view(in, inLeft)));
            in += n;
            inLeft -= n;
        }
        return out;
    }

    // Converts the whole input into out: false at the first sequence that does not convert.
    bool Whole(std::string_view input, std::string& out)
    {
        out.clear();
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        return IsOpen() && Convert(in, inLeft, out);
    }

private:
    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts from a fresh state until the input ends (true) or a sequence does not convert
    // (false, in pointing at it as the converter left it).
    bool Convert(char*& in, std::size_t& inLeft, std::string& out)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char buffer[512];
        while (inLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t rc = iconv(m_cd, &in, &inLeft, &dst, &dstLeft);
            const int err = errno;
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc == static_cast<std::size_t>(-1) && err != E2BIG) {
                return false;
            }
        }
        return true;
    }

    iconv_t m_cd;
};

// Length of the UTF-8 sequence at the start of s, or 1 when it is malformed.
std::size_t Utf8SequenceLength(std::string_view s)
{
    const auto lead = static_cast<unsigned char>(s[0]);
    std::size_t n = 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
    } else {
        return 1;
    }
    for (std::size_t i = 1; i < n; ++i) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            return i;
        }
    }
    return n;
}

bool IsLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

bool IsTrailByte(unsigned char c)
{
    return (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A) || (c >= 0x81 && c <= 0xFE);
}

// The bytes of the character at i: a lead byte with a trail byte after it makes two (assigned or
// not), anything else one, so that the byte after a stray lead byte may begin a character.
std::size_t PairLength(std::string_view s, std::size_t i)
{
    const bool pair = i + 1 < s.size() && IsLeadByte(static_cast<unsigned char>(s[i])) &&
                      IsTrailByte(static_cast<unsigned char>(s[i + 1]));
    return pair ? 2 : 1;
}

} // namespace

std::string FromUtf8(std::string_view utf8)
{
    thread_local Converter converter("CP949", "UTF-8");
    return converter.Run(utf8, "?", Utf8SequenceLength);
}

std::string ToUtf8(std::string_view cp949)
{
    thread_local Converter converter("UTF-8", "CP949");
    std::string out;
    if (converter.Whole(cp949, out)) {
        return out;
    }
    // Something does not convert: one character at a time, so that a bad one costs only itself. (The
    // system's converter swallows an unassigned pair and reports the character after it instead.)
    out.clear();
    std::string unit;
    for (std::size_t i = 0; i < cp949.size();) {
        const std::size_t length = PairLength(cp949, i);
        if (converter.Whole(cp949.substr(i, length), unit) && !unit.empty()) {
            out += unit;
        } else {
            out += "\xEF\xBF\xBD";
        }
        i += length;
    }
    return out;
}

QString ToQString(std::string_view cp949)
{
    const std::string utf8 = ToUtf8(cp949);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return FromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::size_t CutLength(std::string_view cp949, std::size_t maxBytes)
{
    if (cp949.size() <= maxBytes) {
        return cp949.size();
    }
    std::size_t i = 0;
    while (i < maxBytes) {
        const std::size_t step = IsLeadByte(static_cast<unsigned char>(cp949[i])) ? 2 : 1;
        if (i + step > maxBytes) {
            break;
        }
        i += step;
    }
    return i;
}

std::string Cut(std::string_view cp949, std::size_t maxBytes)
{
    return std::string(cp949.substr(0, CutLength(cp949, maxBytes)));
}

std::string FieldText(const char* field, std::size_t width)
{
    const void* nul = std::memchr(field, '\0', width);
    const std::size_t n = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : width;
    return std::string(field, n);
}

void SetField(char* field, std::size_t width, std::string_view cp949)
{
    if (width == 0) {
        return;
    }
    std::memset(field, 0, width);
    // Stop at an embedded NUL: the field's text ends there anyway.
    const std::string_view text = cp949.substr(0, std::min(cp949.size(), cp949.find('\0')));
    const std::size_t n = CutLength(text, width - 1);
    std::memcpy(field, text.data(), n);
}

} // namespace cp949
