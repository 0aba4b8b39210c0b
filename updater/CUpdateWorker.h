#pragma once

#include "updater/CFileDownload.h"
#include "updater/CUpdateInfo.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QStringList>

#include <cstdint>
#include <memory>

// The update itself: prepares the work folder, downloads every file of the command line into it one after
// the other, and only when all of them arrived whole moves them into the install folder and starts the
// messenger again. Runs on the GUI thread without blocking it: each step is an event.
class CUpdateWorker : public QObject
{
    Q_OBJECT
public:
    // The pauses of the update's course, which tests may shorten.
    struct Timing
    {
        int beforeDownloadsMs = 500;
        int afterDownloadsMs = 500;
        int transferTimeoutMs = 30000;
    };

    explicit CUpdateWorker(CUpdateInfo info, QObject* parent = nullptr);
    CUpdateWorker(CUpdateInfo info, Timing timing, QObject* parent = nullptr);
    ~CUpdateWorker() override;

    // Begins the update; Done follows once.
    void StartUpdate();
    // Stops a running update: the current download is abandoned, nothing is moved or started.
    void Stop();

    bool IsOK() const { return m_bOK; }
    bool IsDone() const { return m_bDone; }
    std::uint32_t Maximum() const { return m_dwMax; }
    std::uint32_t Received() const { return m_dwCur; }
    // Milliseconds since the downloads began; -1 before.
    std::int64_t ElapsedMs() const { return m_startTick.isValid() ? m_startTick.elapsed() : -1; }

    const QString& WorkDir() const { return m_strWorkDir; }
    const QStringList& URLs() const { return m_listURLs; }
    const QStringList& LocalFiles() const { return m_listLocalFiles; }

    // The install folder's files and URLs of this update; false with the Korean reason when the install
    // folder cannot be used.
    bool PrepareDownload(QString* failure);

signals:
    void StepText(const QString& text);
    void PercentChanged(int percent);
    void DownloadsStarted();
    void DownloadsEnded();
    // ok: installed; message: what the user must be told (the reason of a failure), or empty.
    void Done(bool ok, const QString& message);

private:
    void DownloadAll();
    void DownloadFile(int index);
    void OnProgress(qint64 progress, qint64 maximum, int statusCode);
    void OnFileFinished(int index, bool ok, const QString& reason);
    void EndDownloads();
    QString MoveUpdatedFiles();
    QString RestartMessenger();
    void Finish(const QString& failure);

    const CUpdateInfo m_info;
    const Timing m_timing;
    QNetworkAccessManager m_network;
    std::unique_ptr<CFileDownload> m_download;
    std::unique_ptr<CFileDownload> m_finished; // the last download that ended, kept until the next ends
    QString m_strInstallDir;
    QString m_strWorkDir;
    QStringList m_listURLs;
    QStringList m_listLocalFiles;
    QString m_strCurFile;
    QString m_strFailure;
    std::uint32_t m_dwMax = 0;
    std::uint32_t m_dwCur = 0;
    bool m_bOK = true;
    bool m_bStop = false;
    bool m_bDone = false;
    QElapsedTimer m_startTick;
};
