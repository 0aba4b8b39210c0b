#include "app/CEbsLauncher.h"

#include "common/WriteLog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalSocket>

#include <unistd.h>

CEbsLauncher::CEbsLauncher(QObject* parent) : QObject(parent)
{
    connect(&m_server, &QLocalServer::newConnection, this, &CEbsLauncher::OnNewConnection);
}

CEbsLauncher::~CEbsLauncher()
{
    if (m_process) {
        m_process->disconnect(this);
        SendBrowserClose();
        // The browser closes on 'e'; one that does not is ended with the messenger.
        if (!m_process->waitForFinished(2000)) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
    }
}

QString CEbsLauncher::Program() const
{
    if (!m_strProgram.isEmpty())
        return m_strProgram;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/TalvoraBrowser");
}

long long CEbsLauncher::ServerId() const
{
    return static_cast<long long>(::getpid());
}

QString CEbsLauncher::CommandLine(const QString& peerIP, long long serverId, unsigned port, bool nat,
                                  int type)
{
    return QStringLiteral("/%1#%2#%3#%4#%5").arg(peerIP).arg(serverId).arg(port).arg(nat ? 1 : 0).arg(type);
}

bool CEbsLauncher::Listen()
{
    if (m_server.isListening())
        return true;
    const QString name = EbsMessengerServerName(ServerId());
    QLocalServer::removeServer(name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(name)) {
        WriteLog(this, "EBS: local server not started: %s", m_server.errorString().toUtf8().constData());
        return false;
    }
    return true;
}

bool CEbsLauncher::Start(const QString& commandLine)
{
    const QFileInfo program(Program());
    // Only the program beside the messenger is started, never one found on a search path.
    if (!program.isFile() || !program.isExecutable() || IsRunning() || !Listen())
        return false;
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(program.absoluteFilePath());
    m_process->setArguments({commandLine});
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    m_process->setChildProcessModifier([] { ::setsid(); });
    connect(m_process.get(), &QProcess::finished, this, &CEbsLauncher::OnFinished);
    m_process->start();
    if (!m_process->waitForStarted(5000)) {
        m_process.reset();
        return false;
    }
    m_bClosedReported = false;
    return true;
}

bool CEbsLauncher::IsRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

bool CEbsLauncher::IsLinked() const
{
    return m_link && m_link->state() == QLocalSocket::ConnectedState;
}

void CEbsLauncher::OnNewConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        // One browser at a time: a later link replaces the earlier one.
        if (m_link)
            m_link->deleteLater();
        m_link = socket;
        m_reader = {};
        socket->setParent(this);
        connect(socket, &QLocalSocket::readyRead, this, &CEbsLauncher::OnReadyRead);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void CEbsLauncher::OnReadyRead()
{
    auto* socket = qobject_cast<QLocalSocket*>(sender());
    if (!socket || socket != m_link)
        return;
    const QByteArray bytes = socket->readAll();
    m_reader.Append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    while (const auto record = m_reader.Next()) {
        if (record->command == CEbsCopyDataInfo::kEnd && !m_bClosedReported) {
            m_bClosedReported = true;
            emit BrowserClosed();
        }
    }
}

void CEbsLauncher::OnFinished()
{
    if (!m_bClosedReported) {
        m_bClosedReported = true;
        emit BrowserClosed();
    }
}

bool CEbsLauncher::SendToBrowser(const CEbsCopyDataInfo& record)
{
    if (!m_link || m_link->state() != QLocalSocket::ConnectedState)
        return false;
    const std::string bytes = record.Encode();
    m_link->write(bytes.data(), static_cast<qint64>(bytes.size()));
    m_link->flush();
    return true;
}

void CEbsLauncher::SendBrowserClose()
{
    m_bClosedReported = true;
    SendToBrowser(CEbsCopyDataInfo::End());
}
