#pragma once

#include <QString>

#include <ctime>
#include <string>
#include <string_view>

// The protocol log: one file, appended one line per call, never truncated by the program.
// Each line is "[hh:mm:ss] - message\r\n" with the UTC time of day, at most 1023 bytes in all.
// Control bytes and line breaks inside the message are written as \n, \r, \t or \xNN (a trailing
// line break is dropped), so no text can start a line of its own.
// Safe from any thread; the file is opened and closed for every line.

// The log folder: $XDG_DATA_HOME/NimbraTec/NimbraMessengerLog (~/.local/share/... by default).
QString LogFolderPath();
// The log file: NimbraMessengerLog.txt in the log folder.
QString LogFilePath();
// Creates the log folder (owner-only access) when it is missing; true when it exists afterwards.
bool CreateLogFolder();

// Appends one line. owner is the calling object, accepted and ignored. Returns the result of closing
// the file (0 on success), or 0 when the file cannot be opened: failures are silent.
// The format is printf's; never pass outside text as the format.
int WriteLog(const void* owner, const char* format, ...) __attribute__((format(printf, 2, 3)));

namespace logdetail {

constexpr std::size_t kLineBufferSize = 1024;

// The line for a message at the given UTC time, control bytes escaped, CR LF included, cut to fit
// kLineBufferSize - 1 bytes without splitting a UTF-8 character or an escape.
std::string BuildLogLine(const std::tm& utc, std::string_view message);

} // namespace logdetail
