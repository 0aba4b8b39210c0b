#pragma once

#include <string>

// The machine's own IPv4 address as dotted text (0.0.0.0 when none is found).
std::string GetLocalIPText();
// The MAC address of the default route's interface as "XX-XX-XX-XX-XX-XX", else a random UUID text
// cut to 19 characters.
std::string GetMACAddressText();
