// The escort-browsing peer link: a byte stream cut into messages (8-byte header, capped body) and
// the numbers and texts of each body read as the browser reads them.
#include "FuzzTarget.h"

#include "browser/CEbsMessage.h"

void fuzz::One(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    CEbsFrameReader reader;
    std::size_t sum = 0;
    while (in.Left() > 0) {
        const std::vector<std::uint8_t> part = in.Bytes(1 + in.U8() * 8);
        reader.Append(
            QByteArray(reinterpret_cast<const char*>(part.data()), static_cast<qsizetype>(part.size())));
        CEbsMessage msg;
        for (;;) {
            const CEbsFrameReader::Result r = reader.Next(msg);
            if (r == CEbsFrameReader::NeedMore)
                break;
            if (r != CEbsFrameReader::Message)
                return; // the link ends
            // Unsigned sums: the numbers are the peer's, any value at all.
            sum += static_cast<std::uint32_t>(ebs::ReadInt32(msg.body, 0));
            sum += static_cast<std::uint16_t>(ebs::ReadInt16(msg.body, 8));
            sum += static_cast<std::size_t>(ebs::ReadText(msg.body, 0).size() +
                                            ebs::ReadText(msg.body, ebs::kFrameNameOffset).size());
        }
    }
    Keep(sum);
}

std::vector<fuzz::Seed> fuzz::Seeds()
{
    QByteArray stream(1, '\xFF');
    stream += ebs::Point(3, 10, 20);
    stream += ebs::Pair(4, 1, 2);
    stream += ebs::Build(1, QByteArray("http://127.0.0.1/\0", 19));
    stream += ebs::MasterReply(1);
    return {{"session", std::vector<std::uint8_t>(stream.begin(), stream.end())}};
}
