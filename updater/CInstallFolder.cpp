#include "updater/CInstallFolder.h"

#include "common/CRegSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kNotInstalled = QStringLiteral("프로그램이 설치되어 있지 않습니다.");

CInstallFolder Failed(const QString& reason, const QString& path)
{
    return {QString(), kNotInstalled + '\n' + reason.arg(path)};
}

} // namespace

CInstallFolder CInstallFolder::Read()
{
    QString path;
    if (!CRegSettings().ReadString(reg::kAppPath, path) || path.isEmpty())
        return {QString(), kNotInstalled};
    return Check(path);
}

CInstallFolder CInstallFolder::Check(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        return Failed(QStringLiteral("설치 폴더를 읽을 수 없습니다: %1"), path);
    if (!info.isWritable())
        return Failed(QStringLiteral("설치 폴더에 쓸 수 없습니다: %1"), path);
    return {QDir::cleanPath(info.absoluteFilePath()), QString()};
}
