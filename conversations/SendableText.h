#pragma once

#include <QString>

// A chat text travels as CP949 (the peers' code page): what CP949 cannot carry would arrive as "?".
namespace sendable {

// The distinct characters of text that CP949 cannot carry, in the order they first appear; empty
// when the whole text can be sent.
QString UnsendableCharacters(const QString& text);

} // namespace sendable
