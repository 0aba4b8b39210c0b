#include "updater/CSpeedDisplay.h"

#include <algorithm>

namespace {

constexpr std::int64_t kMiB = 0x100000;
constexpr std::int64_t kKiB = 0x400;

} // namespace

QString RemainTimeText(std::uint32_t seconds)
{
    std::uint32_t s = seconds;
    std::uint32_t hours = 0;
    std::uint32_t minutes = 0;
    // Strictly more: exactly 3600 s shows as 60 minutes, exactly 60 s as 60 seconds.
    if (s > 3600) {
        hours = s / 3600;
        s %= 3600;
    }
    if (s > 60) {
        minutes = s / 60;
        s %= 60;
    }
    if (hours > 0)
        return QString::asprintf("%u시간 %2u분 %2u초 남았습니다.", hours, minutes, s);
    if (minutes > 0)
        return QString::asprintf("%2u분 %2u초 남았습니다.", minutes, s);
    return QString::asprintf("%2u초 남았습니다.", s);
}

QString ByteText(const char* label, std::int64_t bytes)
{
    const std::int64_t n = bytes < 0 ? 0 : bytes;
    const std::int64_t unit = n >= kMiB ? kMiB : kKiB;
    const char* unitName = n >= kMiB ? "MB" : "KB";
    return QString::asprintf("%s : %lld.%03lld %s", label, static_cast<long long>(n / unit),
                             static_cast<long long>((n % unit) * 1000 / unit), unitName);
}

int DownloadPercent(std::uint32_t progress, std::uint32_t maximum)
{
    if (maximum == 0)
        return 0;
    return static_cast<int>(static_cast<std::uint64_t>(progress) * 100 / maximum);
}

std::optional<CSpeedTexts> SpeedDisplayTexts(std::int64_t elapsedMs, std::uint32_t received,
                                             std::uint32_t maximum)
{
    const std::int64_t elapsed = elapsedMs / 1000;
    if (elapsed <= 0 || received == 0)
        return std::nullopt;
    const std::int64_t rate = received / elapsed;
    if (rate == 0)
        return std::nullopt;
    const QString speed = QString::asprintf("%lld.%lldKb/s", static_cast<long long>(rate / 1000),
                                            static_cast<long long>(rate % 1000 / 100));
    // More bytes than announced leave nothing to wait for.
    const std::int64_t remaining = std::max<std::int64_t>(0, std::int64_t(maximum) - received);
    const QString time = RemainTimeText(static_cast<std::uint32_t>(remaining / rate));
    return CSpeedTexts{QStringLiteral("%1 \t 현재 속도 : %2").arg(time, speed),
                       ByteText("Total Byte", maximum), ByteText("Remain Byte", remaining)};
}
