#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

// CP949 (Korean) <-> UTF-8 conversion. The wire, the history files and the peers carry CP949 bytes;
// everything shown to the user is converted at the edge with these helpers. Safe from any thread.
namespace cp949 {

// UTF-8 -> CP949 bytes. A character that CP949 cannot express, or a malformed UTF-8 sequence, becomes '?'.
std::string FromUtf8(std::string_view utf8);

// CP949 -> UTF-8. An invalid or truncated byte sequence becomes U+FFFD.
std::string ToUtf8(std::string_view cp949);

QString ToQString(std::string_view cp949);
std::string FromQString(const QString& text);

// Length of the longest prefix of at most maxBytes bytes that never splits a double-byte character.
std::size_t CutLength(std::string_view cp949, std::size_t maxBytes);
std::string Cut(std::string_view cp949, std::size_t maxBytes);

// Text of a fixed-width field: the bytes up to the first NUL, never more than width bytes
// (a field filled to its width carries no NUL).
std::string FieldText(const char* field, std::size_t width);

template <std::size_t N> std::string FieldText(const char (&field)[N])
{
    return FieldText(field, N);
}

// Stores text into a fixed-width field: at most width - 1 bytes, cut at a character boundary,
// the rest of the field zero-filled, so the field always ends with a NUL.
void SetField(char* field, std::size_t width, std::string_view cp949);

template <std::size_t N> void SetField(char (&field)[N], std::string_view cp949)
{
    SetField(field, N, cp949);
}

} // namespace cp949
