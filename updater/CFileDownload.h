#pragma once

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// One HTTP download of a URL into a local file, written as the bytes arrive. It succeeds only with the
// status 200 and, when the server names a length, exactly that many bytes; otherwise, and on a time-out
// without data, on a write error or on Abort, the partial file is deleted. Finished comes once.
class CFileDownload : public QObject
{
    Q_OBJECT
public:
    // The phases reported with Progress, numbered as the dialog's status codes.
    static constexpr int kStatusNone = 0;
    static constexpr int kStatusDownloadingData = 5;
    static constexpr int kStatusSendingRequest = 11;

    CFileDownload(QNetworkAccessManager& network, QUrl url, QString localFile, int timeoutMs,
                  QObject* parent = nullptr);
    ~CFileDownload() override;

    void Start();
    // Stops the download; Finished follows with the reason given.
    void Abort(const QString& reason);

    qint64 BytesWritten() const { return m_nWritten; }

signals:
    void Progress(qint64 received, qint64 maximum, int statusCode);
    void Finished(bool ok, const QString& reason);

private:
    void OnReadyRead();
    void OnReplyFinished();
    bool CheckStatus();
    QString ErrorText() const;
    void Fail(const QString& reason);
    void Succeed();

    QNetworkAccessManager& m_network;
    const QUrl m_url;
    QFile m_file;
    const int m_nTimeoutMs;
    QPointer<QNetworkReply> m_reply;
    qint64 m_nWritten = 0;
    bool m_bDataSeen = false;
    bool m_bDone = false;
};
