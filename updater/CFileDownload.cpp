#include "updater/CFileDownload.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

constexpr int kHttpOk = 200;

} // namespace

CFileDownload::CFileDownload(QNetworkAccessManager& network, QUrl url, QString localFile, int timeoutMs,
                             QObject* parent)
    : QObject(parent), m_network(network), m_url(std::move(url)), m_file(std::move(localFile)),
      m_nTimeoutMs(timeoutMs)
{}

CFileDownload::~CFileDownload()
{
    if (!m_bDone)
        Fail(QString());
}

void CFileDownload::Start()
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Fail(QStringLiteral("파일을 만들 수 없습니다 (%1)").arg(m_file.fileName()));
        return;
    }
    QNetworkRequest request(m_url);
    request.setTransferTimeout(m_nTimeoutMs);
    // The length the server names must be the length of the file as written.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = m_network.get(request);
    m_reply->setParent(this);
    connect(m_reply, &QNetworkReply::requestSent, this,
            [this] { emit Progress(0, 0, kStatusSendingRequest); });
    connect(m_reply, &QNetworkReply::readyRead, this, &CFileDownload::OnReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (m_bDataSeen)
            emit Progress(received, total < 0 ? 0 : total, kStatusDownloadingData);
    });
    connect(m_reply, &QNetworkReply::finished, this, &CFileDownload::OnReplyFinished);
}

void CFileDownload::Abort(const QString& reason)
{
    if (!m_bDone)
        Fail(reason);
}

bool CFileDownload::CheckStatus()
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == kHttpOk)
        return true;
    Fail(status == 404 ? QStringLiteral("서버에 파일이 없습니다 (HTTP 404)")
                       : QStringLiteral("서버가 파일을 보내지 않았습니다 (HTTP %1)").arg(status));
    return false;
}

void CFileDownload::OnReadyRead()
{
    if (m_bDone || !CheckStatus())
        return;
    if (!m_bDataSeen) {
        m_bDataSeen = true;
        emit Progress(0, qMax<qint64>(0, m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()),
                      kStatusDownloadingData);
    }
    const QByteArray data = m_reply->readAll();
    if (m_file.write(data) != data.size()) {
        Fail(QStringLiteral("파일을 쓸 수 없습니다 (%1)").arg(m_file.fileName()));
        return;
    }
    m_nWritten += data.size();
}

QString CFileDownload::ErrorText() const
{
    switch (m_reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("업데이트 서버에 연결할 수 없습니다");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("업데이트 서버를 찾을 수 없습니다");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("업데이트 서버가 응답하지 않습니다");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("받는 도중에 연결이 끊겼습니다");
    default:
        return QStringLiteral("받는 도중에 오류가 났습니다 (%1)").arg(int(m_reply->error()));
    }
}

void CFileDownload::OnReplyFinished()
{
    if (m_bDone)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && !CheckStatus())
        return;
    if (m_reply->error() != QNetworkReply::NoError) {
        Fail(ErrorText());
        return;
    }
    OnReadyRead();
    if (m_bDone)
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() != m_nWritten) {
        Fail(QStringLiteral("받는 도중에 끊겼습니다 (%1 / %2 바이트)")
                 .arg(m_nWritten)
                 .arg(length.toLongLong()));
        return;
    }
    Succeed();
}

void CFileDownload::Succeed()
{
    m_bDone = true;
    const bool flushed = m_file.flush();
    m_file.close();
    if (!flushed || m_file.error() != QFileDevice::NoError) {
        m_file.remove();
        emit Finished(false, QStringLiteral("파일을 쓸 수 없습니다 (%1)").arg(m_file.fileName()));
        return;
    }
    emit Finished(true, QString());
}

void CFileDownload::Fail(const QString& reason)
{
    m_bDone = true;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    m_file.close();
    m_file.remove();
    if (!reason.isNull())
        emit Finished(false, reason);
}
