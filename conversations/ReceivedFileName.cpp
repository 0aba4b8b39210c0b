/*
 * Turns a name received from a peer into a new file in a folder. SafeBaseName must run first and
 * its empty result be rejected, because CreateUnique joins the name to the folder unchecked. The
 * caller owns the returned descriptor.
 */
#include "conversations/ReceivedFileName.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace receivedname {

namespace {

constexpr int kMaxCollisions = 10000;

} // namespace

QString SafeBaseName(const QString& received)
{
    QString name = received;
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (cut >= 0)
        name = name.mid(cut + 1);
    // Runs before the dots test, so dots hidden behind a control character are still refused.
    name.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    if (name.isEmpty() || name.count(u'.') == name.size())
        return {};
    return name;
}

QString CollisionName(const QString& name, int counter)
{
    // Splits at the first dot: "a.tar.gz" with counter 0 becomes "a(0).tar.gz".
    const qsizetype dot = name.indexOf(u'.');
    const QString base = dot < 0 ? QString() : name.left(dot);
    const QString extension = dot < 0 ? name : name.mid(dot + 1);
    return QStringLiteral("%1(%2).%3").arg(base).arg(counter).arg(extension);
}

CreatedFile CreateUnique(const QString& folder, const QString& safeName)
{
    CreatedFile out;
    const QDir dir(folder);
    for (int counter = -1; counter < kMaxCollisions; ++counter) {
        out.name = counter < 0 ? safeName : CollisionName(safeName, counter);
        out.path = dir.filePath(out.name);
        // O_EXCL makes the existence check and the creation one step, so an existing file is never
        // opened.
        out.fd = ::open(QFile::encodeName(out.path).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (out.fd >= 0)
            return out;
        out.error = errno;
        // Only a taken name is worth another try; running out of names leaves EEXIST in error.
        if (out.error != EEXIST)
            break;
    }
    return out;
}

} // namespace receivedname
