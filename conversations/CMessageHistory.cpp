#include "conversations/CMessageHistory.h"

#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "conversations/IMessageHistoryViewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>

namespace {

// The longest record a reader takes whole: a chunk holds kMaxLine bytes and ends in CR LF on reading.
constexpr std::size_t kMaxRecordBody = CMessageHistory::kMaxLine - 2;

std::tm NowUtc()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return utc;
}

bool IsLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

bool IsTrailByte(unsigned char c)
{
    return (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A) || (c >= 0x81 && c <= 0xFE);
}

// A double-byte character starts at pos: a lead byte followed by a trail byte. A lead byte before
// anything else (a line break, a backslash) stands alone, so that byte is still escaped.
bool IsDoubleByte(std::string_view text, std::size_t pos)
{
    return pos + 1 < text.size() && IsLeadByte(static_cast<unsigned char>(text[pos])) &&
           IsTrailByte(static_cast<unsigned char>(text[pos + 1]));
}

// Bytes of the unit at pos of an escaped text: a double-byte character or an escape pair stays whole.
std::size_t UnitLength(std::string_view text, std::size_t pos)
{
    if (IsDoubleByte(text, pos) || (text[pos] == '\\' && pos + 1 < text.size())) {
        return 2;
    }
    return 1;
}

// Reading in text mode: every CR LF pair becomes LF; a lone CR stays.
std::string TextModeBytes(const QByteArray& raw)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(raw.size()));
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
            continue;
        }
        out.push_back(raw[i]);
    }
    return out;
}

} // namespace

CMessageHistory::CMessageHistory() : m_clock(NowUtc)
{}

QString CMessageHistory::HistoryRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/NimbraTec/NimbraMessengerHistory");
}

QString CMessageHistory::FolderFor(std::string_view ownId)
{
    const QString name = SafeBaseName(cp949::ToQString(ownId));
    return name.isEmpty() ? QString() : HistoryRoot() + '/' + name;
}

QString CMessageHistory::SafeBaseName(const QString& id)
{
    const qsizetype cut = std::max(id.lastIndexOf('/'), id.lastIndexOf('\\'));
    QString name;
    for (const QChar c : id.mid(cut + 1)) {
        if (c.category() != QChar::Other_Control && c != QChar(0x7F)) {
            name.append(c);
        }
    }
    while (name.contains(QStringLiteral(".."))) {
        name.replace(QStringLiteral(".."), QString());
    }
    // "." alone would name the folder itself.
    if (name == QStringLiteral(".")) {
        return {};
    }
    return name;
}

int CMessageHistory::CreateFolder(const QString& path)
{
    m_strFolder = path;
    const QFileInfo info(path);
    if (info.exists()) {
        return 0;
    }
    // The history root is made on first use; without it no record could ever be written. The
    // conversations are the user's alone: the folders are 0700, the files 0600.
    constexpr QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QString root = info.absolutePath();
    if (!QFileInfo::exists(root) && QDir().mkpath(root))
        QFile::setPermissions(root, kPrivate);
    return QDir().mkdir(path, kPrivate) ? 1 : 0;
}

QString CMessageHistory::FilePath(std::string_view peerId) const
{
    const QString name = SafeBaseName(cp949::ToQString(peerId));
    if (m_strFolder.isEmpty() || name.isEmpty()) {
        return {};
    }
    return m_strFolder + '/' + name + QStringLiteral(".qmh");
}

std::string CMessageHistory::EscapeText(std::string_view cp949)
{
    std::string out;
    out.reserve(cp949.size());
    for (std::size_t i = 0; i < cp949.size(); ++i) {
        const char c = cp949[i];
        if (IsDoubleByte(cp949, i)) {
            out.push_back(c);
            out.push_back(cp949[++i]); // a trail byte may be '\\' and is no escape
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string CMessageHistory::UnescapeText(std::string_view cp949)
{
    std::string out;
    out.reserve(cp949.size());
    for (std::size_t i = 0; i < cp949.size(); ++i) {
        const char c = cp949[i];
        if (IsDoubleByte(cp949, i)) {
            out.push_back(c);
            out.push_back(cp949[++i]);
        } else if (c == '\\' && i + 1 < cp949.size() &&
                   std::string_view("nr\\").find(cp949[i + 1]) != std::string_view::npos) {
            const char e = cp949[++i];
            out.push_back(e == 'n' ? '\n' : e == 'r' ? '\r' : '\\');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

namespace {

std::string RecordHead(bool sent, const std::tm& utc, std::string_view escapedName)
{
    const int hour = utc.tm_hour;
    const std::string ampm = cp949::FromUtf8(hour > 12 ? "오후" : "오전");
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d.%d.%d %s [%02d:%02d:%02d] [", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, ampm.c_str(), hour > 12 ? hour - 12 : hour, utc.tm_min, utc.tm_sec);
    std::string head(sent ? CMessageHistory::kIncoming : CMessageHistory::kOutgoing);
    head += stamp;
    head += escapedName;
    head += "] - ";
    return head;
}

} // namespace

std::string CMessageHistory::FormatRecord(bool sent, const std::tm& utc, std::string_view name,
                                          std::string_view text)
{
    return RecordHead(sent, utc, EscapeText(name)) + EscapeText(text) + "\r\r\n";
}

int CMessageHistory::WriteHistory(int sent, std::string_view ownId, std::string_view peerId,
                                  std::string_view text)
{
    const QString path = FilePath(peerId);
    if (path.isEmpty()) {
        WriteLog(this, "History: no record, the peer ID has no safe file name");
        return 0;
    }
    const std::string head = RecordHead(sent != 0, m_clock(), EscapeText(sent ? ownId : peerId));
    const std::string body = EscapeText(text);
    // A text too long for one readable line goes into consecutive records, cut between characters.
    const std::size_t room =
        std::max<std::size_t>(2, head.size() < kMaxRecordBody ? kMaxRecordBody - head.size() : 0);
    std::string lines;
    std::size_t pos = 0;
    do {
        std::size_t end = pos;
        while (end < body.size() && end - pos + UnitLength(body, end) <= room) {
            end += UnitLength(body, end);
        }
        lines += head + body.substr(pos, end - pos) + "\r\r\n";
        pos = end;
    } while (pos < body.size());

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, QFile::ReadOwner | QFile::WriteOwner)) {
        return 0;
    }
    const bool ok =
        file.write(lines.data(), static_cast<qint64>(lines.size())) == static_cast<qint64>(lines.size());
    file.close();
    return ok ? 1 : 0;
}

void CMessageHistory::DeliverLine(std::string_view line) const
{
    if (line.size() < kIncoming.size()) {
        return;
    }
    const std::string_view marker = line.substr(0, kIncoming.size());
    if (marker != kIncoming && marker != kOutgoing) {
        return;
    }
    const std::string record = UnescapeText(line.substr(kIncoming.size()));
    if (marker == kIncoming) {
        m_pViewer->UMAddSentMessage(record);
    } else {
        m_pViewer->UMAddReceivedMessage(record);
    }
}

int CMessageHistory::ReadHistory(std::string_view peerId)
{
    const QString path = FilePath(peerId);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const std::string text = TextModeBytes(file.readAll());
    file.close();
    // Chunks of at most kMaxLine bytes, each up to and with its LF. The chunks after the first of
    // an over-long line are skipped, so a long text cannot start a record of its own.
    bool lineStart = true;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t lf = text.find('\n', pos);
        const std::size_t lineEnd = lf == std::string::npos ? text.size() : lf + 1;
        const std::size_t end = std::min(lineEnd, pos + kMaxLine);
        if (lineStart && m_pViewer) {
            DeliverLine(std::string_view(text).substr(pos, end - pos));
        }
        lineStart = end == lineEnd;
        pos = end;
    }
    return 1;
}

int CMessageHistory::DeleteHistory(std::string_view peerId)
{
    const QString path = FilePath(peerId);
    return !path.isEmpty() && QFile::remove(path) ? 1 : 0;
}
