#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The frames of the file-transfer data connection. Each is a 12-byte header of big-endian fields
// (u16 type, u16 0, u32 body length without the header, u32 value) and its body.
namespace ftframe {

constexpr std::size_t kHeaderSize = 12;

constexpr std::uint16_t kFileHeader = 100; // sender to receiver, before each file
constexpr std::uint16_t kReady = 101;      // receiver to sender, the file is open for writing
constexpr std::uint16_t kData = 200;       // sender to receiver, value = chunk number from 0 per file
constexpr std::uint16_t kAck = 201;        // receiver to sender, for every chunk number divisible by 10
constexpr std::uint16_t kCancelled = 300;  // either side: ended with fewer bytes done than the total
constexpr std::uint16_t kFinished = 400;   // either side: ended with every byte done

constexpr std::size_t kFileHeaderBody = 264; // char[256] name, u32 total size, u32 0 (also the ready body)
constexpr std::size_t kNameField = 256;
constexpr std::size_t kMaxChunk = 9988; // the largest body: a frame fits in 10000 bytes
constexpr std::uint32_t kAckEvery = 10;

struct Header
{
    std::uint16_t type = 0;
    std::uint32_t length = 0;
    std::uint32_t value = 0;
};

void EncodeHeader(const Header& header, std::uint8_t* out);
Header DecodeHeader(const std::uint8_t* in);

// A whole file-header frame: the CP949 name (at most 255 bytes, cut at a character boundary) and the
// size of the whole transfer.
std::vector<std::uint8_t> FileHeaderFrame(std::string_view nameCp949, std::uint32_t totalSize);
std::vector<std::uint8_t> ReadyFrame();
// A frame without a body: the acknowledgement of a chunk, or an end frame (value 0).
std::vector<std::uint8_t> EmptyFrame(std::uint16_t type, std::uint32_t value = 0);

struct FileHeader
{
    std::string nameCp949; // up to the first zero byte of the name field
    std::uint32_t totalSize = 0;
};
// The body of a file header; false when it is not kFileHeaderBody bytes long.
bool DecodeFileHeader(std::span<const std::uint8_t> body, FileHeader& out);

} // namespace ftframe
