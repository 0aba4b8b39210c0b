#pragma once

#include <QString>

#include <cstdint>

// The texts of a transfer window: sizes, durations, the name line and the timing tooltip.
namespace fttext {

// "%d.%02dKB" below 1 MiB (whole KiB, hundredths always 0), else "%d.%02dMB" with the MiB and the
// rest / 10000 (0 to 104).
QString SizeText(std::uint32_t bytes);
// "%d초" below a minute, "%d분%d초" below an hour, else "%d시%d분%d초".
QString DurationText(std::int64_t seconds);
// The name line while sending: the current name, or with several files its first 13 characters and
// "..(next/count)".
QString SendingNameText(const QString& currentName, int nextIndex, int fileCount);
// The tooltip after elapsedMs milliseconds with bytesDone of totalBytes done; empty when no time has
// passed. Without a measurable speed the estimate reads "-".
QString TimingText(std::uint64_t bytesDone, std::uint64_t totalBytes, std::int64_t elapsedMs);

// The notices a transfer sends its IM window.
QString SentText(const QString& name, std::uint32_t bytes);     // "...파일 전송을 완료 했습니다."
QString ReceivedText(const QString& name, std::uint32_t bytes); // "...파일 수신을 완료 했습니다."
QString CancelledText(const QString& name); // "...파일 전송이 취소되었습니다."
// A box for a file that cannot be used: "%s\r\n폴더[%s]".
QString FileBoxText(const QString& what, const QString& path);

} // namespace fttext
