#pragma once

#include "common/CRegSettings.h"

// Installation settings of the messenger beside the common table: where the service lives, where
// updates come from, and the periods of the main window's timers (tests shorten them).
namespace appreg {

// The service's web host (host or host:port) that serves client_connection.html and the web pages.
inline constexpr CRegText kWebHost{{reg::kServerInfo, "WebHost"}, "127.0.0.1:8080", CRegTextKind::Any};
// The update host that the updater downloads from, and its port.
inline constexpr CRegText kUpdateHost{{reg::kServerInfo, "UpdateHost"}, "127.0.0.1", CRegTextKind::Any};
inline constexpr CRegNumber kUpdatePort{{reg::kServerInfo, "UpdatePort"}, 8080, 1, 65535};

inline constexpr const char* kTimers = "Timers";

} // namespace appreg
