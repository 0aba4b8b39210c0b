#include "browser/CEbsMessage.h"

#include <QtEndian>

#include <algorithm>
#include <array>

namespace {

void AppendLE32(QByteArray& bytes, std::int32_t value)
{
    char word[4];
    qToLittleEndian(value, word);
    bytes.append(word, 4);
}

} // namespace

namespace ebs {

QByteArray Build(std::int32_t type, const QByteArray& body)
{
    const QByteArray sent = body.left(static_cast<qsizetype>(kMaxSendBody));
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(kHeaderSize) + sent.size());
    AppendLE32(bytes, type);
    char length[4];
    qToBigEndian(static_cast<std::uint32_t>(sent.size()), length);
    bytes.append(length, 4);
    bytes.append(sent);
    return bytes;
}

QByteArray Point(std::int32_t type, std::int32_t x, std::int32_t y, std::int32_t third)
{
    QByteArray body;
    AppendLE32(body, x);
    AppendLE32(body, y);
    AppendLE32(body, third);
    return Build(type, body);
}

QByteArray Pair(std::int32_t type, std::int32_t a, std::int32_t b)
{
    QByteArray body;
    AppendLE32(body, a);
    AppendLE32(body, b);
    return Build(type, body);
}

QByteArray BrowserCommand(std::int32_t command)
{
    QByteArray body;
    AppendLE32(body, command);
    return Build(EBS_BROWSER_COMMAND, body);
}

QByteArray MasterReply(std::int16_t answer)
{
    char word[2];
    qToLittleEndian(answer, word);
    return Build(EBS_MASTER_REPLY, QByteArray(word, 2));
}

QByteArray Navigate(const QByteArray& address)
{
    return Build(EBS_NAVIGATE, address);
}

std::int32_t ReadInt32(const QByteArray& body, std::size_t offset)
{
    if (offset + 4 > static_cast<std::size_t>(body.size()))
        return 0;
    return qFromLittleEndian<std::int32_t>(body.constData() + offset);
}

std::int16_t ReadInt16(const QByteArray& body, std::size_t offset)
{
    if (offset + 2 > static_cast<std::size_t>(body.size()))
        return 0;
    return qFromLittleEndian<std::int16_t>(body.constData() + offset);
}

QByteArray ReadText(const QByteArray& body, std::size_t offset)
{
    if (offset >= static_cast<std::size_t>(body.size()))
        return {};
    const QByteArray rest = body.mid(static_cast<qsizetype>(offset));
    const qsizetype nul = rest.indexOf('\0');
    return nul < 0 ? rest : rest.left(nul);
}

} // namespace ebs

CEbsFrameReader::Result CEbsFrameReader::Next(CEbsMessage& msg)
{
    if (m_pending.size() < static_cast<qsizetype>(ebs::kHeaderSize))
        return NeedMore;
    // The header is copied out first: read in place, GCC's bounds check takes the buffer for Qt's
    // one-byte empty array under the sanitizers, although its size was checked above.
    std::array<char, ebs::kHeaderSize> header{};
    std::copy_n(m_pending.cbegin(), header.size(), header.begin());
    const auto type = qFromLittleEndian<std::int32_t>(header.data());
    const auto length = qFromBigEndian<std::uint32_t>(header.data() + 4);
    if (type == EBS_CLOSE)
        return Close;
    if (length > ebs::kMaxReceiveBody)
        return TooLong;
    const auto total = static_cast<qsizetype>(ebs::kHeaderSize + length);
    if (m_pending.size() < total)
        return NeedMore;
    msg.type = type;
    msg.body = m_pending.mid(static_cast<qsizetype>(ebs::kHeaderSize), static_cast<qsizetype>(length));
    m_pending.remove(0, total);
    return Message;
}
