/*
 * Reads the idle time over an X11 connection of its own. Open creates the object only once the
 * display and its screen-saver extension are there, so IdleMilliseconds can rely on both. The
 * destructor closes the connection.
 */
#include "app/CX11IdleSource.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

std::unique_ptr<CX11IdleSource> CX11IdleSource::Open()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    int eventBase = 0;
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase)) {
        // No object owns the display yet, so it must be closed here.
        XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<CX11IdleSource>(new CX11IdleSource(display));
}

CX11IdleSource::CX11IdleSource(void* display) : m_pDisplay(display)
{}

CX11IdleSource::~CX11IdleSource()
{
    XCloseDisplay(static_cast<Display*>(m_pDisplay));
}

qint64 CX11IdleSource::IdleMilliseconds()
{
    auto* display = static_cast<Display*>(m_pDisplay);
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info)
        return -1;
    // Stays -1 when the query fails.
    qint64 idle = -1;
    if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info))
        idle = static_cast<qint64>(info->idle);
    XFree(info);
    return idle;
}
