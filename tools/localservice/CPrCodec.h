#pragma once

#include "common/Cp949.h"
#include "net/CByteStream.h"
#include "net/PRFixedString.h"
#include "net/PRHeader.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>

// PR messages to and from whole frames, through the client's own message classes, and the texts
// of their fields (CP949 on the wire, UTF-8 in the service).
class CPrCodec
{
public:
    // Header and body as one frame: the header's length is the body's size as written.
    static QByteArray Encode(uint32_t type, uint32_t sequence, const PRMessage& message)
    {
        CByteStream stream;
        PRHeader::WriteMessage(stream, type, sequence, message);
        return Bytes(stream);
    }

    // True only when the body holds the message's whole layout.
    static bool Decode(const QByteArray& body, PRMessage& message);

    static std::string Wire(const QString& text) { return cp949::FromQString(text); }

    template <std::size_t N> static QString Text(const PRFixedString<N>& field)
    {
        return cp949::ToQString(field.Get());
    }

private:
    static QByteArray Bytes(const CByteStream& stream);
};
