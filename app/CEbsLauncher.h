#pragma once

#include "common/CEbsCopyDataInfo.h"

#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>

#include <memory>

class QLocalSocket;

// Starts the escort browser (TalvoraBrowser beside the program) and keeps the local link to it: a
// QLocalServer whose number goes into the browser's command line where the messenger's window
// handle went, carrying CEbsCopyDataInfo records. One browser at a time; the browser counts as
// running until it reports its end ('e') or its process ends.
class CEbsLauncher : public QObject
{
    Q_OBJECT
public:
    explicit CEbsLauncher(QObject* parent = nullptr);
    ~CEbsLauncher() override;

    // The program started (TalvoraBrowser in the program's folder unless set, e.g. by tests).
    void SetProgram(const QString& path) { m_strProgram = path; }
    QString Program() const;
    // The number that names this messenger's local server (the process id).
    long long ServerId() const;
    // The browser's command line of the start: "/%s#%d#%u#%d#%d".
    static QString CommandLine(const QString& peerIP, long long serverId, unsigned port, bool nat, int type);

    // Starts the browser with that command line as its one argument: false when the program is
    // missing or does not start.
    bool Start(const QString& commandLine);
    bool IsRunning() const;
    // Whether the browser has connected to this messenger's local server.
    bool IsLinked() const;
    // Sends the record to the browser: false when no browser is linked.
    bool SendToBrowser(const CEbsCopyDataInfo& record);
    // Tells the browser to close ('e').
    void SendBrowserClose();

signals:
    // The browser reported its end ('e') or its process ended.
    void BrowserClosed();

private:
    bool Listen();
    void OnNewConnection();
    void OnReadyRead();
    void OnFinished();

    QString m_strProgram;
    QLocalServer m_server;
    std::unique_ptr<QProcess> m_process;
    QPointer<QLocalSocket> m_link;
    CEbsCopyDataReader m_reader;
    bool m_bClosedReported = false;
};
