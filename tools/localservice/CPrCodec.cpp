/*
 * Moves message bytes between QByteArray and the client's stream class; Bytes copies, so its
 * result outlives the stream.
 */
#include "tools/localservice/CPrCodec.h"

bool CPrCodec::Decode(const QByteArray& body, PRMessage& message)
{
    CByteStream stream(body.constData(), std::size_t(body.size()));
    return message.Deserialize(stream);
}

QByteArray CPrCodec::Bytes(const CByteStream& stream)
{
    return QByteArray(reinterpret_cast<const char*>(stream.Data()), qsizetype(stream.Size()));
}
