#pragma once

// Every CSS message class.
#include "net/CSSAckStatusMsg.h"
#include "net/CSSByeMsg.h"
#include "net/CSSConfTextMsg.h"
#include "net/CSSGroupMsg.h"
#include "net/CSSIndicationMsg.h"
#include "net/CSSInstantMsg.h"
#include "net/CSSInviteMsg.h"
#include "net/CSSKeepAliveMsg.h"
#include "net/CSSLogOutMsg.h"
#include "net/CSSLoginMsg.h"
#include "net/CSSMsgHeader.h"
#include "net/CSSNackInviteMsg.h"
#include "net/CSSNackStatusMsg.h"
#include "net/CSSProceedingMsg.h"
#include "net/CSSStatusMsg.h"
