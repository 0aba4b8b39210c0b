#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// The messages of the link between two browsers. Each is an 8-byte header (type little-endian, body
// length big-endian: the two words differ in byte order on purpose) and a body whose integers are
// little-endian.
enum EbsType : std::int32_t
{
    EBS_MOUSE_MOVE = 1,
    EBS_LBUTTON_DOWN = 2,
    EBS_LBUTTON_UP = 3,
    EBS_MOUSE_WHEEL = 6,
    EBS_DRAG_MOVE = 7,
    EBS_NAVIGATE = 8,
    EBS_FRAME_SIZE = 9,
    EBS_BROWSER_COMMAND = 10,
    EBS_MINIMIZE = 12,
    EBS_MAXIMIZE = 13,
    EBS_CLOSE = 14,
    EBS_RESTORE = 15,
    EBS_MASTER_GIVE = 16,
    EBS_MASTER_REPLY = 17,
    EBS_NAVIGATE_FRAME = 18,
    EBS_RELEASE_CAPTURE = 19
};

// The browser commands of EBS_BROWSER_COMMAND.
enum EbsCommand : std::int32_t
{
    EBS_CMD_BACK = 1,
    EBS_CMD_FORWARD = 2,
    EBS_CMD_REFRESH = 3,
    EBS_CMD_STOP = 4,
    EBS_CMD_HOME = 5,
    EBS_CMD_SEARCH = 6
};

namespace ebs {

inline constexpr std::size_t kHeaderSize = 8;
inline constexpr std::size_t kBufferSize = 1024;
inline constexpr std::size_t kMaxSendBody = kBufferSize - kHeaderSize;
inline constexpr std::size_t kMaxReceiveBody = kBufferSize;
inline constexpr std::size_t kFrameNameOffset = 200; // EBS_NAVIGATE_FRAME: the target frame's name

// Header and body; a body longer than kMaxSendBody is cut to it.
QByteArray Build(std::int32_t type, const QByteArray& body = {});
// x, y and a third word (0, or the wheel delta).
QByteArray Point(std::int32_t type, std::int32_t x, std::int32_t y, std::int32_t third = 0);
// Two words: the frame size, or the screen point of a window-state command.
QByteArray Pair(std::int32_t type, std::int32_t a, std::int32_t b);
QByteArray BrowserCommand(std::int32_t command);
QByteArray MasterReply(std::int16_t answer);
// The address bytes without a NUL.
QByteArray Navigate(const QByteArray& address);

std::int32_t ReadInt32(const QByteArray& body, std::size_t offset); // 0 past the end
std::int16_t ReadInt16(const QByteArray& body, std::size_t offset);
// The NUL-terminated text at offset, read within the body.
QByteArray ReadText(const QByteArray& body, std::size_t offset);

} // namespace ebs

struct CEbsMessage
{
    std::int32_t type = 0;
    QByteArray body;
};

// Splits a connection's byte stream into messages, one whole message per header.
class CEbsFrameReader
{
public:
    enum Result
    {
        NeedMore,
        Message, // msg holds a whole message
        Close,   // an EBS_CLOSE header: acted on without waiting for its body
        TooLong  // a body beyond the receive buffer: the link is not to be trusted further
    };

    void Append(const QByteArray& bytes) { m_pending.append(bytes); }
    Result Next(CEbsMessage& msg);

private:
    QByteArray m_pending;
};
