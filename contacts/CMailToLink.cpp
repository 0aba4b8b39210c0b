/*
 * Trims the address, refuses control and invisible format characters, and percent-encodes the rest
 * with "@" kept, so a "?" becomes "%3F" in the path.
 */
#include "contacts/CMailToLink.h"

QUrl CMailToLink::Make(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return {};
    for (QChar ch : trimmed)
        if (ch.category() == QChar::Other_Control || ch.category() == QChar::Other_Format)
            return {};
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    const QByteArray encoded = QUrl::toPercentEncoding(trimmed, "@");
    url.setPath(QString::fromLatin1(encoded), QUrl::StrictMode);
    return url;
}
