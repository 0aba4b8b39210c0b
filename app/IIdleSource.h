#pragma once

#include <QtGlobal>

// How long the user has given no keyboard or mouse input.
class IIdleSource
{
public:
    virtual ~IIdleSource() = default;
    // Milliseconds since the last input, or -1 when this source cannot tell.
    virtual qint64 IdleMilliseconds() = 0;
};
