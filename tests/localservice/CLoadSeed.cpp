/*
 * Builds the accounts as JSON in memory, writes them to ring-seed.json in the given folder and
 * returns its path, or an empty string if the file cannot be opened.
 */
#include "CLoadSeed.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString WriteRingSeed(const QString& folder, int n)
{
    QJsonArray accounts;
    for (int i = 0; i < n; ++i) {
        const QString id = QStringLiteral("u%1").arg(i, 3, 10, QLatin1Char('0'));
        // The modulo closes the ring: with n = 3, u002 lists u000, and with n = 1 the account
        // lists itself.
        const QString next = QStringLiteral("u%1").arg((i + 1) % n, 3, 10, QLatin1Char('0'));
        QJsonObject favorite{{QStringLiteral("id"), next}};
        accounts.append(QJsonObject{{QStringLiteral("id"), id},
                                    {QStringLiteral("password"), id + QStringLiteral("pass")},
                                    {QStringLiteral("favorites"), QJsonArray{favorite}}});
    }
    const QString path = folder + QStringLiteral("/ring-seed.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("accounts"), accounts}}).toJson());
    return path;
}
