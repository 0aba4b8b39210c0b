/*
 * Turns link records into bytes and back, and names the messenger's local socket. The reader
 * gathers stream bytes until a whole record is there, then leaves the parsing to Decode. Its
 * length check uses the same head layout as Encode and Decode, so all three must change together.
 */
#include "common/CEbsCopyDataInfo.h"

#include <QDir>

#include <algorithm>

std::string CEbsCopyDataInfo::Encode() const
{
    const std::size_t length = std::min(payload.size(), kMaxPayload);
    std::string bytes;
    bytes.reserve(kHeadSize + length);
    bytes.push_back(static_cast<char>(command));
    bytes.push_back(static_cast<char>(flag));
    // High byte first: a payload of 300 bytes gives 0x01, 0x2C.
    bytes.push_back(static_cast<char>(length >> 8));
    bytes.push_back(static_cast<char>(length & 0xFF));
    bytes.append(payload, 0, length);
    return bytes;
}

std::optional<CEbsCopyDataInfo> CEbsCopyDataInfo::Decode(std::string_view data)
{
    if (data.size() < kHeadSize)
        return std::nullopt;
    // Without the unsigned cast, a length byte of 0x80 or more could turn negative where char is
    // signed.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(data[i]); };
    const std::size_t length = (std::size_t{byte(2)} << 8) | byte(3);
    CEbsCopyDataInfo record;
    record.command = byte(0);
    record.flag = byte(1);
    record.payload = std::string(data.substr(kHeadSize, length));
    return record;
}

std::optional<CEbsCopyDataInfo> CEbsCopyDataReader::Next()
{
    if (m_pending.size() < CEbsCopyDataInfo::kHeadSize)
        return std::nullopt;
    const std::size_t length =
        (std::size_t{static_cast<std::uint8_t>(m_pending[2])} << 8) | static_cast<std::uint8_t>(m_pending[3]);
    const std::size_t total = CEbsCopyDataInfo::kHeadSize + length;
    if (m_pending.size() < total)
        return std::nullopt;
    auto record = CEbsCopyDataInfo::Decode(std::string_view(m_pending).substr(0, total));
    // Bytes after this record stay for the next call, so callers repeat Next until it gives
    // nullopt.
    m_pending.erase(0, total);
    return record;
}

QString EbsMessengerServerName(long long messengerId)
{
    const QString name = QStringLiteral("talvora-messenger-%1").arg(messengerId);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? name : QDir(runtime).filePath(name);
}
