#pragma once

#include <QByteArray>
#include <QUrl>

#include <optional>

// Reads the start of a web page: up to maxBytes of the body of a 2xx answer, within a time-out. Runs a local
// event loop, so it suits start-up, before any window is shown.
std::optional<QByteArray> ReadPageStart(const QUrl& url, qsizetype maxBytes, int timeoutMs);
