/*
 * Hashes the key into a local socket name that serves both to find a running instance and to be
 * found by later ones. TryBecomeFirst probes that name first and listens on it only when nobody
 * answers. Requests then arrive through OnNewConnection, which turns them into ShowRequested.
 */
#include "app/CSingleInstance.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {

constexpr int kConnectMs = 1000;
const QByteArray kShowRequest = "show\n";

} // namespace

CSingleInstance::CSingleInstance(const QString& key, QObject* parent) : QObject(parent)
{
    const QByteArray hash =
        QCryptographicHash::hash(("Unique Name of Package|" + key).toUtf8(), QCryptographicHash::Sha1);
    // Sixteen hex digits are the first 8 of the hash's 20 bytes, so the name has 24 characters
    // however long the key is.
    m_strName = "talvora-" + QString::fromLatin1(hash.toHex().left(16));
    connect(&m_server, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
}

QString CSingleInstance::DefaultKey()
{
    return QString::number(getuid()) + "|" +
           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

bool CSingleInstance::TryBecomeFirst()
{
    QLocalSocket probe;
    probe.connectToServer(m_strName);
    if (probe.waitForConnected(kConnectMs)) {
        probe.write(kShowRequest);
        probe.waitForBytesWritten(kConnectMs);
        probe.disconnectFromServer();
        return false;
    }
    // Nobody answers: a socket file left by a crashed instance may be in the way.
    QLocalServer::removeServer(m_strName);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    return m_server.listen(m_strName);
}

void CSingleInstance::OnNewConnection()
{
    // One signal may stand for several waiting connections, so take them until null.
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Trimming drops the newline: "show" alone matches too.
            if (socket->readAll().startsWith(kShowRequest.trimmed()))
                emit ShowRequested();
        });
    }
}
