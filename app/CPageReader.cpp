/*
 * Turns an asynchronous request into one blocking call: a local event loop runs while the body is
 * gathered, and ends when enough bytes are in, the reply finishes or time runs out.
 */
#include "app/CPageReader.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

std::optional<QByteArray> ReadPageStart(const QUrl& url, qsizetype maxBytes, int timeoutMs)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(timeoutMs);

    QNetworkReply* reply = manager.get(request);
    QByteArray body;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        // Asks only for what is still missing: with a maximum of 1024 and 1000 bytes held, at most
        // 24.
        body += reply->read(maxBytes - body.size());
        if (body.size() >= maxBytes)
            loop.quit();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The transfer time-out above restarts whenever data moves; this timer limits the whole wait.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();

    if (body.size() < maxBytes)
        body += reply->read(maxBytes - body.size());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A time-out before the end of a short page, or an error before the first kilobyte, is no page.
    const bool whole =
        body.size() >= maxBytes || (reply->isFinished() && reply->error() == QNetworkReply::NoError);
    reply->abort();
    if (!whole || status < 200 || status > 299)
        return std::nullopt;
    return body;
}
