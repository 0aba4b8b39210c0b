#include "updater/CInstallMove.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

struct MoveStep
{
    QString source; // in the work folder
    QString target; // in the install folder
    QString backup; // where the replaced file went; empty when there was none
};

// rename(2): atomic within one file system, and it never copies.
bool Rename(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool Exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

void SetPermissions(const QString& file, const QString& replaced, const QString& name)
{
    QFileDevice::Permissions permissions = QFile::permissions(file);
    if (!replaced.isEmpty())
        permissions = QFile::permissions(replaced);
    if (name == QLatin1String(CInstallMove::kProgramName))
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QFile::setPermissions(file, permissions);
}

// Takes back every step, newest first; false when an old file could not be put back.
bool Undo(const std::vector<MoveStep>& done)
{
    bool restored = true;
    for (auto step = done.rbegin(); step != done.rend(); ++step) {
        if (Exists(step->target) && !Rename(step->target, step->source))
            std::fprintf(stderr, "Freshen: could not take back %s\n", qPrintable(step->target));
        if (!step->backup.isEmpty() && !Rename(step->backup, step->target)) {
            std::fprintf(stderr, "Freshen: could not restore %s\n", qPrintable(step->target));
            restored = false;
        }
    }
    return restored;
}

// Undoes what was done; an old file that could not be put back stays in the backup folder, named.
QString Failed(QTemporaryDir& backups, const std::vector<MoveStep>& done, const QString& reason)
{
    if (Undo(done))
        return reason;
    backups.setAutoRemove(false);
    return reason + QStringLiteral("\n이전 파일은 %1 폴더에 있습니다.").arg(backups.path());
}

} // namespace

QString CInstallMove::Move(const QString& workDir, const QString& installDir, const QStringList& names)
{
    QTemporaryDir backups(installDir + QStringLiteral("/.freshen-backup-XXXXXX"));
    if (!backups.isValid())
        return QStringLiteral("설치 폴더에 쓸 수 없습니다: %1").arg(installDir);
    std::vector<MoveStep> done;
    QStringList moved;
    for (const QString& name : names) {
        if (moved.contains(name))
            continue;
        MoveStep step{workDir + '/' + name, installDir + '/' + name, QString()};
        const QFileInfo target(step.target);
        if (target.isDir() && !target.isSymLink())
            return Failed(backups, done,
                          QStringLiteral("%1: 같은 이름의 폴더가 설치 폴더에 있습니다.").arg(name));
        if (Exists(step.target)) {
            const QString backup = backups.filePath(name);
            if (!Rename(step.target, backup))
                return Failed(backups, done, QStringLiteral("%1 파일을 바꿀 수 없습니다.").arg(name));
            step.backup = backup;
        }
        SetPermissions(step.source, step.backup, name);
        if (!Rename(step.source, step.target)) {
            done.push_back(step);
            return Failed(backups, done, QStringLiteral("%1 파일을 설치 폴더로 옮길 수 없습니다.").arg(name));
        }
        done.push_back(step);
        moved.append(name);
    }
    return {};
}
