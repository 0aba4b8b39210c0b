#include "contacts/CLabelDecoder.h"

#include "common/Cp949.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace {

constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kLastLead = 0xFE;
constexpr char16_t kReplacement = 0xFFFD;

constexpr unsigned kLeads = kLastLead - kFirstLead + 1;

// The characters of the pairs of one lead byte, 0 where the pair is no character. A few pairs make
// the converter lose the byte after them; a text with one of those (`odd`) goes through the converter,
// as does every text with a lead whose pairs the converter reads in a way the table cannot follow.
struct LeadRow
{
    std::array<char16_t, 256> chars{};
    std::bitset<256> odd;
    bool usable = true;
};

// `usable` is false when the converter does not keep ASCII as it is or takes a lone high byte as a
// character: then every text goes through the converter. Rows are made on the first text that
// needs them: Korean names use a few dozen of the lead bytes.
struct PairTable
{
    bool usable = true;
    std::array<LeadRow, kLeads> rows;
    std::array<std::once_flag, kLeads> made;
};

void MakeRow(LeadRow& row, unsigned lead)
{
    // Each pair alone, then in the middle of a text: followed by ASCII, by a character and by a lone
    // lead. After a pair that is no character the converter gives the replacement and reads the
    // trail anew.
    static const std::string_view after[] = {"A", "\xB0\xA1", "\x81"};
    for (unsigned trail = 0; trail < 256; ++trail) {
        const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
        const QString alone = cp949::ToQString(pair);
        const char16_t first = alone.isEmpty() ? 0 : alone.at(0).unicode();
        // One unit: the pair is one character (a few map to the replacement character itself).
        const bool character = alone.size() == 1 && first != 0 && !QChar::isSurrogate(first);
        if (character) {
            row.chars[trail] = first;
        } else {
            const char16_t again = trail < 0x80 ? static_cast<char16_t>(trail) : kReplacement;
            if (alone.size() != 2 || first != kReplacement || alone.at(1).unicode() != again)
                row.usable = false;
        }
        for (const std::string_view next : after) {
            const QString rest = character
                                     ? cp949::ToQString(next)
                                     : cp949::ToQString(std::string(1, static_cast<char>(trail)) += next);
            const QString expected = QString(QChar(character ? first : kReplacement)) + rest;
            if (cp949::ToQString(pair + std::string(next)) != expected)
                row.odd[trail] = true;
        }
    }
}

std::unique_ptr<PairTable> MakeTable()
{
    auto table = std::make_unique<PairTable>();
    for (unsigned b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const QString alone = cp949::ToQString(std::string_view(&byte, 1));
        const char16_t expected = b < 0x80 ? static_cast<char16_t>(b) : kReplacement;
        if (alone.size() != 1 || alone.at(0).unicode() != expected)
            table->usable = false;
    }
    return table;
}

PairTable& Table()
{
    static const std::unique_ptr<PairTable> table = MakeTable();
    return *table;
}

const LeadRow& Row(PairTable& table, unsigned lead)
{
    const unsigned at = lead - kFirstLead;
    std::call_once(table.made[at], [&] { MakeRow(table.rows[at], lead); });
    return table.rows[at];
}

// Decodes by the table; false when the text needs the converter.
bool Decode(PairTable& table, std::string_view cp949, QString& text, qsizetype spare)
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
            const LeadRow& row = Row(table, b);
            const auto trail = static_cast<unsigned char>(cp949[i + 1]);
            if (!row.usable || row.odd[trail])
                return false;
            c = row.chars[trail];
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

} // namespace

QString CLabelDecoder::ToQString(std::string_view cp949, qsizetype spare)
{
    PairTable& table = Table();
    QString text;
    if (table.usable && Decode(table, cp949, text, spare))
        return text;
    text = cp949::ToQString(cp949);
    if (spare > 0)
        text.reserve(text.size() + spare);
    return text;
}
