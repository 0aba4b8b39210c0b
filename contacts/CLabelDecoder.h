#pragma once

#include <QString>

#include <string_view>

// CP949 row texts to the shown QString, by a table of every double-byte character made once from the
// system converter. The result is exactly cp949::ToQString's (an invalid byte becomes U+FFFD, the byte
// after it is read anew), at a fraction of its cost: a list fills and recounts hundreds of thousands
// of labels. Safe from any thread.
class CLabelDecoder
{
public:
    // `spare`: room for that many more characters after the text.
    static QString ToQString(std::string_view cp949, qsizetype spare = 0);
};
