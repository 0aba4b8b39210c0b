#pragma once

#include <QMetaType>

#include <memory>

class CByteStream;

Q_DECLARE_METATYPE(std::shared_ptr<CByteStream>)

// Registers the types that the receive threads' queued signals carry. Safe to call repeatedly.
inline void RegisterLinkMetaTypes()
{
    qRegisterMetaType<std::shared_ptr<CByteStream>>("std::shared_ptr<CByteStream>");
}
