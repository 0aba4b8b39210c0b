/*
 * Builds the display strings of a transfer from plain numbers and names, keeping no state between
 * calls. The sent and received notices take their size from SizeText, and the timing text formats
 * its durations through DurationText. Divisions truncate.
 */
#include "conversations/FileTransferTexts.h"

namespace fttext {

QString SizeText(std::uint32_t bytes)
{
    constexpr std::uint32_t kMiB = 1048576;
    if (bytes < kMiB)
        return QStringLiteral("%1.%2KB").arg(bytes / 1024).arg(0, 2, 10, QChar(u'0'));
    // 1572864 bytes leave 524288 after the whole MiB, and 524288 / 10000 is 52, giving "1.52MB".
    return QStringLiteral("%1.%2MB").arg(bytes / kMiB).arg((bytes % kMiB) / 10000, 2, 10, QChar(u'0'));
}

QString DurationText(std::int64_t seconds)
{
    if (seconds < 60)
        return QStringLiteral("%1초").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1분%2초").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("%1시%2분%3초").arg(seconds / 3600).arg((seconds % 3600) / 60).arg(seconds % 60);
}

QString SendingNameText(const QString& currentName, int nextIndex, int fileCount)
{
    if (fileCount < 2)
        return currentName;
    return QStringLiteral("%1..(%2/%3)").arg(currentName.left(13)).arg(nextIndex).arg(fileCount);
}

QString TimingText(std::uint64_t bytesDone, std::uint64_t totalBytes, std::int64_t elapsedMs)
{
    if (elapsedMs <= 0)
        return {};
    // Bytes per second: 512000 bytes in 2000 ms give 256000, shown as 250 KB/S.
    const auto speed = static_cast<std::uint64_t>(static_cast<double>(bytesDone) / elapsedMs * 1000.0);
    const QString speedText = QStringLiteral("%1 KB/S").arg(speed / 1024);
    QString left = QStringLiteral("-");
    // Under one byte per second the cast yields 0, which must not reach the division.
    if (speed > 0) {
        // Time for the whole transfer: 1024000 / 256000 is 4, so after 2 seconds the text reads
        // "4초/2초".
        const auto estimate = static_cast<std::int64_t>(totalBytes / speed);
        // Near the end the estimate can fall below the time already spent.
        const std::int64_t remaining = std::max<std::int64_t>(0, estimate - elapsedMs / 1000);
        left = DurationText(estimate) + u'/' + DurationText(remaining);
    }
    return QStringLiteral("속 도 : %1 \r\n진행 시간 : %2 \r\n남은 시간 : %3")
        .arg(speedText, DurationText(elapsedMs / 1000), left);
}

QString SentText(const QString& name, std::uint32_t bytes)
{
    // One arg call fills both markers, so a "%2" inside the name stays literal.
    return QStringLiteral("%1(%2) 파일 전송을 완료 했습니다.").arg(name, SizeText(bytes));
}

QString ReceivedText(const QString& name, std::uint32_t bytes)
{
    return QStringLiteral("%1(%2) 파일 수신을 완료 했습니다.").arg(name, SizeText(bytes));
}

QString CancelledText(const QString& name)
{
    return QStringLiteral("%1 파일 전송이 취소되었습니다.").arg(name);
}

QString FileBoxText(const QString& what, const QString& path)
{
    return QStringLiteral("%1\r\n폴더[%2]").arg(what, path);
}

} // namespace fttext
