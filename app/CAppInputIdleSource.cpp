/*
 * Filters the whole application's events and restarts a clock on key, mouse, wheel and touch
 * input, so the clock's elapsed time is the idle time.
 */
#include "app/CAppInputIdleSource.h"

#include <QCoreApplication>
#include <QEvent>

CAppInputIdleSource::CAppInputIdleSource(QObject* parent) : QObject(parent)
{
    // Started here so that idle time counts from construction until the first input arrives.
    m_lastInput.start();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

CAppInputIdleSource::~CAppInputIdleSource()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool CAppInputIdleSource::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        m_lastInput.restart();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
