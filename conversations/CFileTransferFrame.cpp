#include "conversations/CFileTransferFrame.h"

#include "common/Cp949.h"

#include <algorithm>
#include <cstring>

namespace ftframe {

namespace {

void PutU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}

void PutU32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

std::uint32_t GetU32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

} // namespace

void EncodeHeader(const Header& header, std::uint8_t* out)
{
    PutU16(out, header.type);
    PutU16(out + 2, 0);
    PutU32(out + 4, header.length);
    PutU32(out + 8, header.value);
}

Header DecodeHeader(const std::uint8_t* in)
{
    return {static_cast<std::uint16_t>((in[0] << 8) | in[1]), GetU32(in + 4), GetU32(in + 8)};
}

std::vector<std::uint8_t> FileHeaderFrame(std::string_view nameCp949, std::uint32_t totalSize)
{
    std::vector<std::uint8_t> frame(kHeaderSize + kFileHeaderBody, 0);
    EncodeHeader({kFileHeader, static_cast<std::uint32_t>(kFileHeaderBody), 0}, frame.data());
    cp949::SetField(reinterpret_cast<char*>(frame.data() + kHeaderSize), kNameField, nameCp949);
    PutU32(frame.data() + kHeaderSize + kNameField, totalSize);
    return frame;
}

std::vector<std::uint8_t> ReadyFrame()
{
    std::vector<std::uint8_t> frame(kHeaderSize + kFileHeaderBody, 0);
    EncodeHeader({kReady, static_cast<std::uint32_t>(kFileHeaderBody), 0}, frame.data());
    return frame;
}

std::vector<std::uint8_t> EmptyFrame(std::uint16_t type, std::uint32_t value)
{
    std::vector<std::uint8_t> frame(kHeaderSize, 0);
    EncodeHeader({type, 0, value}, frame.data());
    return frame;
}

bool DecodeFileHeader(std::span<const std::uint8_t> body, FileHeader& out)
{
    if (body.size() != kFileHeaderBody)
        return false;
    const auto* name = reinterpret_cast<const char*>(body.data());
    out.nameCp949.assign(name, std::find(name, name + kNameField, '\0'));
    out.totalSize = GetU32(body.data() + kNameField);
    return true;
}

} // namespace ftframe
