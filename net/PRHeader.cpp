/*
 * Frames a PR message, measuring the body first so the header can precede it.
 */
#include "net/PRHeader.h"

#include "net/CByteStream.h"

void PRHeader::WriteMessage(CByteStream& stream, std::uint32_t type, std::uint32_t sequence,
                            const PRMessage& body)
{
    PRHeader(type, sequence, body.GetSize()).Serialize(stream);
    body.Serialize(stream);
}
