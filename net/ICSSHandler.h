#pragma once

#include "net/ICSSLoginHandler.h"
#include "net/ICSSSessionHandler.h"
#include "net/IPRAnswerHandler.h"

// Where CMainCall delivers each message received on the CSS link, on the GUI thread and in the order
// received, by concern: log-in and status, sessions, PR answers. A message reaches its handler only
// when its body decoded whole; the others, and those whose concern has no handler, are dropped with a
// log line. None is owned; each must outlive the link.
//
// A handler must not delete the CMainCall synchronously (it is on the call stack): use deleteLater.
struct CCssHandlers
{
    ICSSLoginHandler* login = nullptr;
    ICSSSessionHandler* sessions = nullptr;
    IPRAnswerHandler* pr = nullptr;
};

// One object that handles every concern (tests and benchmarks record or count with one).
class ICSSHandler : public ICSSLoginHandler, public ICSSSessionHandler, public IPRAnswerHandler
{
public:
    CCssHandlers Handlers() { return {this, this, this}; }
};
