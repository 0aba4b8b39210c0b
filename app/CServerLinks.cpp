#include "app/CServerLinks.h"
