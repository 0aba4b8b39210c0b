#pragma once

// The chat test driver's line protocol carries texts on one line: a backslash is written "\\", a line
// break "\n".

#include <QString>

namespace e2e {

inline QString EscapeLine(QString text)
{
    return text.replace('\\', "\\\\").replace('\n', "\\n").replace(QChar(0x2029), "\\n");
}

inline QString UnescapeLine(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            out += text[i] == 'n' ? QChar('\n') : text[i];
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace e2e
