#include "browser/CInternetShortcut.h"

#include <QFile>

namespace CInternetShortcut {

QString ReadAddress(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool inSection = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(64 * 1024).trimmed();
        if (line.startsWith('[')) {
            inSection = line.compare("[InternetShortcut]", Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0 || line.left(eq).trimmed().compare("URL", Qt::CaseInsensitive) != 0)
            continue;
        return QString::fromUtf8(line.mid(eq + 1).trimmed().left(kMaxAddress));
    }
    return {};
}

bool Write(const QString& path, const QString& address)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray text = "[InternetShortcut]\nURL=" + address.toUtf8() + "\n";
    return file.write(text) == text.size();
}

QString DisplayName(const QString& fileName)
{
    const qsizetype mark = fileName.indexOf(QLatin1String(".url"), 0, Qt::CaseInsensitive);
    return mark < 0 ? QString() : fileName.left(mark);
}

bool IsShortcutName(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".url"), Qt::CaseInsensitive);
}

QString ProposedName(const QString& address)
{
    const qsizetype start = address.indexOf(QLatin1String("//"));
    if (start < 0)
        return {};
    const qsizetype end = address.indexOf('/', start + 2);
    return end < 0 ? QString() : address.mid(start + 2, end - start - 2);
}

QString SafeFileName(const QString& name)
{
    QString safe;
    for (const QChar c : name) {
        if (c == '/' || c == '\\' || c.unicode() < 0x20 || c == QChar(0x7F))
            safe += '_';
        else
            safe += c;
    }
    safe = safe.trimmed();
    return safe == "." || safe == ".." ? QString() : safe;
}

} // namespace CInternetShortcut
