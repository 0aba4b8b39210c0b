/*
 * Formats a printf-style message, puts the UTC time in front and appends the line to a single log
 * file. WriteLog builds the line and the path first and holds the mutex only around open, write
 * and close, so lines of different threads do not mix. It does not create the folder: while that
 * is missing the open fails and the line is dropped, so CreateLogFolder has to run first.
 */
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
    // The 13 bytes of prefix and 2 of CR LF leave 1023 - 13 - 2 = 1008 bytes for the message.
    const std::size_t room = kLineBufferSize - 1 - static_cast<std::size_t>(prefixLength) - 2;
    std::size_t n = message.size();
    if (n > room) {
        n = room;
        // message[n] is the first byte left out. While it is a continuation byte the cut lies
        // inside a character, so step back to its lead byte: a three-byte character starting at
        // 1007 moves the cut from 1008 to 1007.
        while (n > 0 && IsUtf8Continuation(message[n])) {
            --n;
        }
    }
    std::string line(prefix, static_cast<std::size_t>(prefixLength));
    line.append(message.substr(0, n));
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
