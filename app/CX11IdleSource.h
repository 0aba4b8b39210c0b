#pragma once

#include "app/IIdleSource.h"

#include <memory>

// Desktop-wide idle time from the X11 screen-saver extension.
class CX11IdleSource final : public IIdleSource
{
public:
    // Null when there is no X11 display or it lacks the extension.
    static std::unique_ptr<CX11IdleSource> Open();
    ~CX11IdleSource() override;

    qint64 IdleMilliseconds() override;

private:
    explicit CX11IdleSource(void* display);
    void* m_pDisplay; // Display*, kept opaque so that X11's macros stay out of our headers
};
