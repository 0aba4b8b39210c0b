#include "common/WriteLog.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_logMutex;

bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Texts from the network reach the log inside messages: a control byte or line break in them is
// written as an escape, so that no text can end a line or forge the next one.
std::string EscapedByte(unsigned char c)
{
    switch (c) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        break;
    }
    if (c < 0x20 || c == 0x7F) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        return hex;
    }
    return std::string(1, static_cast<char>(c));
}

// The next unit of the message from position i on, escaped: one byte, or a whole UTF-8 character
// (its lead byte and continuation bytes), so that a cut never splits one. Advances i.
std::string NextPart(std::string_view message, std::size_t& i)
{
    const unsigned char lead = static_cast<unsigned char>(message[i++]);
    if (lead < 0x80) {
        return EscapedByte(lead);
    }
    std::string part(1, static_cast<char>(lead));
    while (i < message.size() && IsUtf8Continuation(message[i])) {
        part.push_back(message[i++]);
    }
    return part;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A signal interrupted the call before any byte was written, so the same bytes are
            // tried again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // write may take fewer bytes than asked; go on with the rest.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

QString LogFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/NimbraTec/NimbraMessengerLog");
}

QString LogFilePath()
{
    return LogFolderPath() + QStringLiteral("/NimbraMessengerLog.txt");
}

bool CreateLogFolder()
{
    const QString folder = LogFolderPath();
    // A folder that already exists keeps the permissions it has.
    if (QDir(folder).exists()) {
        return true;
    }
    if (!QDir().mkpath(folder)) {
        return false;
    }
    // The log carries network ids and contact data: keep it to the user.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

namespace logdetail {

std::string BuildLogLine(const std::tm& utc, std::string_view message)
{
    char prefix[32];
    const int prefixLength =
        std::snprintf(prefix, sizeof prefix, "[%02d:%02d:%02d] - ", utc.tm_hour, utc.tm_min, utc.tm_sec);
    const std::size_t limit = kLineBufferSize - 1 - 2;
    // A trailing line break of the caller's is the line's own end, not a byte to show.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
        message.remove_suffix(1);
    }
    std::string line(prefix, static_cast<std::size_t>(prefixLength));
    std::size_t i = 0;
    while (i < message.size()) {
        const std::string part = NextPart(message, i);
        if (line.size() + part.size() > limit) {
            break;
        }
        line.append(part);
    }
    line.append("\r\n");
    return line;
}

} // namespace logdetail

int WriteLog(const void* /*owner*/, const char* format, ...)
{
    char message[logdetail::kLineBufferSize] = {};
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        // A longer text stops at 1023 bytes, perhaps inside a character. BuildLogLine cuts it
        // again at 1008 or below, which drops the broken end.
        std::vsnprintf(message, sizeof message, format, args);
        va_end(args);
    }

    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    const std::string line = logdetail::BuildLogLine(utc, message);
    const QByteArray path = QFile::encodeName(LogFilePath());

    const std::lock_guard lock(g_logMutex);
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        return 0;
    }
    WriteAll(fd, line.data(), line.size());
    return ::close(fd);
}
