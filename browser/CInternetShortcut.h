#pragma once

#include <QString>

// Internet shortcut files: "[InternetShortcut]" with "URL=<address>".
namespace CInternetShortcut {

inline constexpr int kMaxAddress = 2048;

// The URL key of the InternetShortcut section, at most kMaxAddress bytes; empty when missing. A small
// reader of our own: the values hold commas and quotes that a general settings reader would change.
QString ReadAddress(const QString& path);
// Writes (or truncates) the file with exactly "[InternetShortcut]\nURL=<address>\n".
bool Write(const QString& path, const QString& address);

// The display name of a shortcut file: its name before the first ".url".
QString DisplayName(const QString& fileName);
bool IsShortcutName(const QString& fileName);

// The host part of an address ("scheme://host/path" -> "host"), offered as a new favourite's name;
// empty without a "/" behind the host.
QString ProposedName(const QString& address);

// A name the user typed, made fit to be a file name in the favourites folder; empty when nothing is left.
QString SafeFileName(const QString& name);

} // namespace CInternetShortcut
