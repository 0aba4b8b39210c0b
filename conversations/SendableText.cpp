#include "conversations/SendableText.h"

#include "common/Cp949.h"

#include <QStringView>

namespace sendable {

QString UnsendableCharacters(const QString& text)
{
    if (cp949::ToQString(cp949::FromQString(text)) == text)
        return {};
    QString refused;
    // By code point, so a character outside the basic plane (an emoji) stays whole.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length;
        if (cp949::ToQString(cp949::FromQString(character)) != character && !refused.contains(character))
            refused += character;
    }
    return refused;
}

} // namespace sendable
