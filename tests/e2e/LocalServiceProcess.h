#pragma once

// talvora-localservice as a child process on free loopback ports, with its store in a given folder.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <memory>

class LocalServiceProcess
{
public:
    // extra: further arguments of the service (a version to announce, an update folder).
    LocalServiceProcess(QString program, QString seed, QString folder, QStringList extra = {})
        : m_program(std::move(program)), m_seed(std::move(seed)), m_folder(std::move(folder)),
          m_extra(std::move(extra))
    {}
    ~LocalServiceProcess() { Stop(); }

    // Starts on free ports the first time, and on the same ports after Stop.
    bool Start()
    {
        QStringList args{"--data", m_seed, "--db", m_folder + "/service.db"};
        args << "--http-port" << QString::number(m_http) << "--pr-port" << QString::number(m_pr)
             << "--css-port" << QString::number(m_css) << m_extra;
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process->start(m_program, args);
        if (!m_process->waitForStarted(5000))
            return false;
        QByteArray out;
        while (!out.contains('\n') && m_process->waitForReadyRead(5000))
            out += m_process->readAllStandardOutput();
        const auto match =
            QRegularExpression("http=(\\d+) pr=(\\d+) css=(\\d+)").match(QString::fromUtf8(out));
        if (!match.hasMatch())
            return false;
        m_http = match.captured(1).toInt();
        m_pr = match.captured(2).toInt();
        m_css = match.captured(3).toInt();
        return true;
    }

    void Stop()
    {
        if (!m_process)
            return;
        m_process->terminate();
        if (!m_process->waitForFinished(5000))
            m_process->kill();
        m_process->waitForFinished(2000);
        m_process.reset();
    }

    int HttpPort() const { return m_http; }

private:
    QString m_program;
    QString m_seed;
    QString m_folder;
    QStringList m_extra;
    int m_http = 0;
    int m_pr = 0;
    int m_css = 0;
    std::unique_ptr<QProcess> m_process;
};
