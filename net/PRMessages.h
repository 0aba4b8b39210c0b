#pragma once

// Every PR message class and its type number.
#include "net/PRAuthenticationMessages.h"
#include "net/PRClientInfoMessages.h"
#include "net/PRElements.h"
#include "net/PRFavoriteGroupMessages.h"
#include "net/PRFavoriteMessages.h"
#include "net/PRHeader.h"
#include "net/PRSingleCodeMessage.h"
#include "net/PRType.h"
#include "net/PRUserBlockingMessages.h"
#include "net/PRUserStateMessages.h"
