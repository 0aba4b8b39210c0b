#include "contacts/CLabelDecoder.h"

#include "common/Cp949.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kLastLead = 0xFE;
constexpr char16_t kReplacement = 0xFFFD;

// The character of each lead/trail pair, 0 where the pair is no character. `usable` is false when the
// system converter does not keep ASCII as it is or takes a lone high byte as a character: then every
// text goes through the converter. A few pairs make the converter lose the byte after them; a text
// with one of those (`odd`) goes through the converter too.
struct PairTable
{
    bool usable = true;
    std::array<std::array<char16_t, 256>, kLastLead - kFirstLead + 1> pairs{};
    std::array<std::bitset<256>, kLastLead - kFirstLead + 1> odd{};
};

// Decodes by the table alone; false when the text holds an odd pair.
bool Decode(const PairTable& table, std::string_view cp949, QString& text, qsizetype spare = 0)
{
    text = QString(static_cast<qsizetype>(cp949.size()) + spare, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype length = 0;
    for (std::size_t i = 0; i < cp949.size(); ++i) {
        const auto b = static_cast<unsigned char>(cp949[i]);
        if (b < 0x80) {
            out[length++] = b;
            continue;
        }
        char16_t c = 0;
        if (b >= kFirstLead && b <= kLastLead && i + 1 < cp949.size()) {
            const auto trail = static_cast<unsigned char>(cp949[i + 1]);
            if (table.odd[b - kFirstLead][trail])
                return false;
            c = table.pairs[b - kFirstLead][trail];
        }
        if (c != 0) {
            out[length++] = c;
            ++i;
        } else {
            out[length++] = kReplacement;
        }
    }
    text.truncate(length);
    return true;
}

std::unique_ptr<PairTable> BuildTable()
{
    auto table = std::make_unique<PairTable>();
    for (unsigned b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const QString alone = cp949::ToQString(std::string_view(&byte, 1));
        const char16_t expected = b < 0x80 ? static_cast<char16_t>(b) : kReplacement;
        if (alone.size() != 1 || alone.at(0).unicode() != expected)
            table->usable = false;
    }
    for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
        for (unsigned trail = 0; trail < 256; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const QString text = cp949::ToQString(std::string_view(pair, 2));
            const char16_t first = text.isEmpty() ? 0 : text.at(0).unicode();
            // One unit: the pair is one character (a few map to the replacement character itself).
            if (text.size() == 1 && first != 0 && !QChar::isSurrogate(first)) {
                table->pairs[lead - kFirstLead][trail] = first;
                continue;
            }
            // No character: the replacement for the lead, then the trail read on its own.
            const char16_t again = trail < 0x80 ? static_cast<char16_t>(trail) : kReplacement;
            if (text.size() != 2 || first != kReplacement || text.at(1).unicode() != again)
                table->usable = false;
        }
    // Each pair in the middle of a text: followed by ASCII, by a character and by a lone lead.
    const std::string_view after[] = {"A", "\xB0\xA1", "\x81"};
    for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
        for (unsigned trail = 0; trail < 256; ++trail)
            for (const std::string_view next : after) {
                std::string text{static_cast<char>(lead), static_cast<char>(trail)};
                text += next;
                QString decoded;
                if (Decode(*table, text, decoded) && decoded != cp949::ToQString(text))
                    table->odd[lead - kFirstLead][trail] = true;
            }
    return table;
}

const PairTable& Table()
{
    static const std::unique_ptr<PairTable> table = BuildTable();
    return *table;
}

} // namespace

QString CLabelDecoder::ToQString(std::string_view cp949, qsizetype spare)
{
    const PairTable& table = Table();
    QString text;
    if (table.usable && Decode(table, cp949, text, spare))
        return text;
    text = cp949::ToQString(cp949);
    if (spare > 0)
        text.reserve(text.size() + spare);
    return text;
}
