/*
 * Keeps settings as text in an INI file. Every read goes through the ReadString that takes a
 * section, a name and a QString, and every write through Write; numbers and flags are decimal text
 * layered on those two. The overloads that take a table entry add the range or form check on
 * reading and supply the default. Their WriteDword and WriteString store the value as given, so an
 * unfit one is turned down only when read back.
 */
#include "common/CRegSettings.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

constexpr const char* kDefaultSection = "Options";

QString KeyOf(const char* section, const char* name)
{
    return QString::fromLatin1(section ? section : kDefaultSection) + u'/' + QString::fromUtf8(name);
}

// Cuts text to at most maxBytes of UTF-8 without splitting a character.
QString CutUtf8(const QString& text, int maxBytes)
{
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= maxBytes) {
        return text;
    }
    qsizetype n = maxBytes;
    // utf8[n] is the first byte to drop. A continuation byte there means the cut would split a
    // character, so n steps back to the lead byte: with a three-byte character at bytes 255 to 257
    // and a limit of 256, n ends at 255 and the whole character goes.
    while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) {
        --n;
    }
    utf8.truncate(n);
    return QString::fromUtf8(utf8);
}

// Parses a 32-bit number as the store keeps it: a signed or unsigned decimal, taken as its 32 bits.
bool Parse32(const QString& text, std::uint32_t& out)
{
    bool ok = false;
    // Parsing in 64 bits lets both spellings of a 32-bit pattern through: "-1" and "4294967295"
    // both give 0xFFFFFFFF, while "4294967296" is refused.
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    out = static_cast<std::uint32_t>(v);
    return true;
}

// Accepts exactly count digit-only fields of at most maxValue. On failure parts may already hold
// the earlier fields, as with "10#300#5" and a limit of 255, so callers pass a scratch array.
bool ParseUnsignedParts(const QString& text, int count, unsigned maxValue, unsigned* parts, QChar separator)
{
    const QStringList fields = text.split(separator);
    if (fields.size() != count) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const QString& f = fields[i];
        // Ten digits are enough for any 32-bit value and keep toULongLong from overflowing; the
        // digit test turns down signs and spaces.
        if (f.isEmpty() || f.size() > 10 ||
            !std::all_of(f.begin(), f.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
            return false;
        }
        const qulonglong v = f.toULongLong();
        if (v > maxValue) {
            return false;
        }
        parts[i] = static_cast<unsigned>(v);
    }
    return true;
}

} // namespace

CRegSettings::CRegSettings()
    : m_strBaseKey(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                   QStringLiteral("/NimbraTec/NimbraMessenger.ini"))
{}

bool CRegSettings::ReadString(const char* section, const char* name, QString& out) const
{
    // Cleared first so that each failing return leaves out empty.
    out.clear();
    if (name == nullptr) {
        return false;
    }
    const QSettings store(m_strBaseKey, QSettings::IniFormat);
    const QVariant value = store.value(KeyOf(section, name));
    if (!value.isValid()) {
        return false;
    }
    // An unquoted text with commas reads back as a list; keep it as the one text it was.
    const QString text =
        value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',') : value.toString();
    out = CutUtf8(text, kMaxTextBytes);
    return true;
}

bool CRegSettings::ReadString(const char* section, const char* name, std::string& utf8) const
{
    QString text;
    const bool found = ReadString(section, name, text);
    utf8 = text.toStdString();
    return found;
}

bool CRegSettings::ReadDword(const char* section, const char* name, std::uint32_t& out) const
{
    QString text;
    std::uint32_t value = 0;
    if (!ReadString(section, name, text) || !Parse32(text, value)) {
        return false;
    }
    out = value;
    return true;
}

bool CRegSettings::ReadInt(const char* section, const char* name, int& out) const
{
    std::uint32_t value = 0;
    if (!ReadDword(section, name, value)) {
        return false;
    }
    // Takes the 32 bits as signed, so a -1 that WriteDword stored as 4294967295 comes back as -1.
    out = static_cast<int>(static_cast<std::int32_t>(value));
    return true;
}

void CRegSettings::Write(const char* section, const char* name, const QString& text) const
{
    if (name == nullptr) {
        return;
    }
    {
        // The block destroys the QSettings object before the permissions are set, so they apply to
        // the file as sync left it.
        QSettings store(m_strBaseKey, QSettings::IniFormat);
        store.setValue(KeyOf(section, name), text);
        store.sync();
    }
    // The store may hold the cipher passphrase and the user's data: private to the user.
    QFile::setPermissions(m_strBaseKey, QFile::ReadOwner | QFile::WriteOwner);
}

void CRegSettings::WriteString(const char* section, const char* name, const QString& text) const
{
    Write(section, name, text);
}

void CRegSettings::WriteString(const char* section, const char* name, std::string_view utf8) const
{
    Write(section, name, QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void CRegSettings::WriteString(const char* section, const char* name, const char* utf8) const
{
    Write(section, name, QString::fromUtf8(utf8 ? utf8 : ""));
}

void CRegSettings::WriteDword(const char* section, const char* name, std::uint32_t number) const
{
    Write(section, name, QString::number(number));
}

void CRegSettings::WriteBool(const char* section, const char* name, int flag) const
{
    Write(section, name, QString::number(flag != 0 ? 1 : 0));
}

bool CRegSettings::GetFlag(const CRegFlag& flag) const
{
    int value = flag.defaultValue;
    // A stored 2 falls back to the default instead of counting as set; ReadInt has by then put the
    // 2 in value, hence the reassignment.
    if (!ReadInt(flag.value.section, flag.value.name, value) || (value != 0 && value != 1)) {
        value = flag.defaultValue;
    }
    return value != 0;
}

bool CRegSettings::ReadInt(const CRegNumber& number, int& out) const
{
    int value = 0;
    // The check runs on a local, so out keeps the caller's value when the number is refused.
    // GetInt relies on this: for kWaitTime a stored 600 exceeds 500 and the default 10 stays.
    if (!ReadInt(number.value.section, number.value.name, value) || value < number.min ||
        value > number.max) {
        return false;
    }
    out = value;
    return true;
}

int CRegSettings::GetInt(const CRegNumber& number) const
{
    int value = number.defaultValue;
    ReadInt(number, value);
    return value;
}

bool CRegSettings::ReadString(const CRegText& text, QString& out) const
{
    QString value;
    if (ReadString(text.value.section, text.value.name, value) && IsValidText(value, text.kind)) {
        out = value;
        return true;
    }
    // The default is delivered together with false, so GetString can ignore the result: a stored
    // kMasterPort of "70000" gives "19000".
    out = text.defaultValue ? QString::fromUtf8(text.defaultValue) : QString();
    return false;
}

QString CRegSettings::GetString(const CRegText& text) const
{
    QString value;
    ReadString(text, value);
    return value;
}

void CRegSettings::WriteBool(const CRegFlag& flag, int value) const
{
    WriteBool(flag.value.section, flag.value.name, value);
}

void CRegSettings::WriteDword(const CRegNumber& number, std::uint32_t value) const
{
    WriteDword(number.value.section, number.value.name, value);
}

void CRegSettings::WriteString(const CRegText& text, const QString& value) const
{
    WriteString(text.value.section, text.value.name, value);
}

QString CRegSettings::FormatRect(int left, int top, int right, int bottom)
{
    return QStringLiteral("%1#%2#%3#%4").arg(left).arg(top).arg(right).arg(bottom);
}

bool CRegSettings::ParseRect(const QString& text, int& left, int& top, int& right, int& bottom)
{
    const QStringList fields = text.split(u'#');
    if (fields.size() != 4) {
        return false;
    }
    // All four fields are parsed before any output is written, so a bad one leaves the caller's
    // values untouched. toInt takes a minus sign, which ParseUnsignedParts refuses, so
    // "-8#0#800#600" is valid.
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = fields[i].toInt(&ok);
        if (!ok) {
            return false;
        }
    }
    left = values[0];
    top = values[1];
    right = values[2];
    bottom = values[3];
    return true;
}

QString CRegSettings::FormatRgb(unsigned red, unsigned green, unsigned blue)
{
    return QStringLiteral("%1#%2#%3").arg(red).arg(green).arg(blue);
}

bool CRegSettings::ParseRgb(const QString& text, unsigned& red, unsigned& green, unsigned& blue)
{
    unsigned parts[3] = {};
    if (!ParseUnsignedParts(text, 3, 255, parts, u'#')) {
        return false;
    }
    red = parts[0];
    green = parts[1];
    blue = parts[2];
    return true;
}

bool CRegSettings::IsValidText(const QString& text, CRegTextKind kind)
{
    int l = 0, t = 0, r = 0, b = 0;
    unsigned parts[4] = {};
    switch (kind) {
    case CRegTextKind::Any:
        return true;
    case CRegTextKind::Rect:
        return ParseRect(text, l, t, r, b);
    case CRegTextKind::Rgb:
        return ParseUnsignedParts(text, 3, 255, parts, u'#');
    case CRegTextKind::IPv4:
        return text.size() <= 15 && ParseUnsignedParts(text, 4, 255, parts, u'.');
    case CRegTextKind::Port:
        // One field is expected, so the separator has no part in a valid port. ParseUnsignedParts
        // caps the number at 65535 but lets 0 through, hence the last test.
        return text.size() <= 5 && ParseUnsignedParts(text, 1, 65535, parts, u'#') && parts[0] >= 1;
    case CRegTextKind::Passphrase:
        return !text.isEmpty();
    }
    return false;
}
