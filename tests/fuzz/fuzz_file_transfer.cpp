// A peer's file-transfer stream: frames cut from reads of any size, file headers decoded, and the
// received name reduced to the base name a file may be created under.
#include "FuzzTarget.h"

#include "conversations/CFileTransferFrame.h"
#include "conversations/CFileTransferFrameReader.h"
#include "conversations/ReceivedFileName.h"

#include "common/Cp949.h"

void fuzz::One(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    CFileTransferFrameReader reader;
    std::size_t sum = 0;
    // Runs for the frames that Feed cuts out. The type test comes first, so only file header
    // frames reach DecodeFileHeader, and a name is reduced only after its header decoded. The
    // result is true even when that decoding fails.
    const auto handler = [&](const ftframe::Header& header, std::span<const std::uint8_t> body) {
        sum += header.type + header.value + body.size();
        ftframe::FileHeader file;
        if (header.type == ftframe::kFileHeader && ftframe::DecodeFileHeader(body, file))
            sum +=
                static_cast<std::size_t>(receivedname::SafeBaseName(cp949::ToQString(file.nameCp949)).size());
        return true;
    };
    while (in.Left() > 0) {
        // One byte sets the size of the next read: 0 gives 1 byte, 255 gives 1 + 255 * 64 = 16321,
        // cut to what is left. That byte is consumed even when nothing follows it, so the loop
        // always advances.
        const std::vector<std::uint8_t> chunk = in.Bytes(1 + in.U8() * 64);
        if (!reader.Feed(chunk, handler))
            break;
    }
    Keep(sum);
}

std::vector<fuzz::Seed> fuzz::Seeds()
{
    // The leading 255 is the read size, letting up to 16321 bytes of frames arrive in one chunk.
    std::vector<std::uint8_t> stream = {255};
    for (const auto& frame :
         {ftframe::FileHeaderFrame("report.pdf", 20000), ftframe::ReadyFrame(),
          ftframe::EmptyFrame(ftframe::kAck, 10), ftframe::EmptyFrame(ftframe::kFinished)})
        stream.insert(stream.end(), frame.begin(), frame.end());
    std::vector<std::uint8_t> hostile = {255};
    // A name with parent folders in it gives SafeBaseName path parts to strip.
    const auto name = ftframe::FileHeaderFrame("../../.bashrc", 1);
    hostile.insert(hostile.end(), name.begin(), name.end());
    return {{"one_file", stream}, {"path_in_name", hostile}};
}
