/*
 * Copies one wire object into another by way of its bytes, and moves single u32 fields through a
 * stream.
 */
#include "net/PRMessage.h"

#include "net/CByteStream.h"

bool PRMessage::CopyFrom(const PRMessage& source)
{
    CByteStream temp;
    source.Serialize(temp);
    return Deserialize(temp);
}

namespace prwire {

bool Write(CByteStream& stream, std::uint32_t value)
{
    stream.WriteU32(value);
    return true;
}

bool Read(CByteStream& stream, std::uint32_t& value)
{
    return stream.ReadU32(value);
}

} // namespace prwire
