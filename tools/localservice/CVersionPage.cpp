/*
 * Checks the parts of the connection page and puts them together. UpdateFiles supplies names that
 * passed IsSafeFileName, so none contains the '#' that Build uses as separator; Build itself
 * checks neither names nor version.
 */
#include "tools/localservice/CVersionPage.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

bool CVersionPage::IsValidVersion(const QString& version)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})$"));
    const QRegularExpressionMatch m = form.match(version);
    if (!m.hasMatch())
        return false;
    // Five digits reach 99999, so the range needs its own test: 1.0.0.70000 fits the pattern but
    // fails here.
    for (int i = 1; i <= 4; ++i) {
        if (m.captured(i).toUInt() > 65535)
            return false;
    }
    return true;
}

bool CVersionPage::IsSafeFileName(const QString& name)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9._-]+$"));
    // The pattern alone would accept "." and "..", which name folders.
    return name != QLatin1String(".") && name != QLatin1String("..") && form.match(name).hasMatch();
}

QStringList CVersionPage::UpdateFiles(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    QStringList names;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (IsSafeFileName(entry.fileName()))
            names.append(entry.fileName());
    }
    return names;
}

QByteArray CVersionPage::Build(const QString& version, const QStringList& files, const QString& prHost,
                               uint16_t prPort)
{
    const QByteArray head = "Version." + version.toLatin1() + '#';
    const QByteArray tail = '#' + prHost.toLatin1() + '#' + QByteArray::number(prPort) + '#';
    QByteArray names;
    for (const QString& file : files) {
        const QByteArray entry = file.toLatin1() + '#';
        // The tail is counted in advance so it always has room after the names. In that example
        // head and tail take 16 + 17 bytes, leaving 991 for names. A name that is too long is
        // skipped, but a shorter one after it may still fit.
        if (head.size() + names.size() + entry.size() + tail.size() > kMaxPageBytes) {
            qWarning("http: update file %s left off the page (the page holds %lld bytes)", qPrintable(file),
                     static_cast<long long>(kMaxPageBytes));
            continue;
        }
        names += entry;
    }
    return head + names + tail;
}
