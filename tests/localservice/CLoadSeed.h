#pragma once

#include <QString>

// Writes a seed of n accounts "u000".. with password "<id>pass"; each lists the next one (a ring).
QString WriteRingSeed(const QString& folder, int n);
