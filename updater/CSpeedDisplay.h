#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The texts of the update dialog's speed display, refreshed every 500 ms while downloading.
struct CSpeedTexts
{
    QString timeAndSpeed; // "<time> \t 현재 속도 : <speed>"
    QString total;        // "Total Byte : ..."
    QString remain;       // "Remain Byte : ..."
};

// The texts for `received` of `maximum` bytes after `elapsedMs` of downloading; nullopt while nothing is to
// be updated (within the first whole second, before the first byte, or below one byte per second).
std::optional<CSpeedTexts> SpeedDisplayTexts(std::int64_t elapsedMs, std::uint32_t received,
                                             std::uint32_t maximum);

// "%d시간 %2d분 %2d초 남았습니다.", "%2d분 %2d초 남았습니다." or "%2d초 남았습니다.".
QString RemainTimeText(std::uint32_t seconds);

// "<label> : %d.%03d MB" from 1 MiB on, else "<label> : %d.%03d KB"; a negative count shows as 0.
QString ByteText(const char* label, std::int64_t bytes);

// progress × 100 ÷ maximum, truncated, without overflow for any 32-bit progress; 0 when maximum is 0.
int DownloadPercent(std::uint32_t progress, std::uint32_t maximum);
