// Moving the downloaded files into the install folder: all of them, or none.
#include "updater/CInstallMove.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// An install folder with its work folder "Update".
struct Install
{
    // Creates the work folder after the members are set up, since its path comes from them.
    Install() { QDir().mkpath(work); }

    // Returns void because ASSERT_TRUE needs it; a failed open ends this function but not the
    // calling test.
    void Write(const QString& path, const QByteArray& data) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        // The marker keeps a missing file apart from an empty one and shows up in the failure
        // message.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList Entries() const
    {
        // Hidden entries are included so that a leftover backup folder with a dot name would be
        // noticed too.
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The order of these three matters: path is taken from dir, and work from path. The folder is
    // deleted with dir.
    QTemporaryDir dir;
    QString path = dir.path();
    QString work = path + "/Update";
};

TEST(InstallMove, ReplacesOnlyThisRunsFilesAndKeepsTheirPermissions)
{
    const Install in;
    in.Write(in.path + "/Talvora", "old program");
    // The old program has no execute permission, so the one found after the move cannot come from
    // it.
    QFile::setPermissions(in.path + "/Talvora", QFile::ReadOwner | QFile::WriteOwner);
    in.Write(in.path + "/tool", "old tool");
    QFile::setPermissions(in.path + "/tool", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    in.Write(in.work + "/Talvora", "new program");
    in.Write(in.work + "/tool", "new tool");
    in.Write(in.work + "/data.txt", "new data");
    in.Write(in.work + "/stale.bin", "left by an earlier run");

    // An empty string means success. Naming data.txt twice must not turn the second mention into a
    // missing file.
    EXPECT_EQ(CInstallMove::Move(in.work, in.path, {"Talvora", "tool", "data.txt", "data.txt"}), QString());
    EXPECT_EQ(Install::Read(in.path + "/Talvora"), "new program");
    EXPECT_EQ(Install::Read(in.path + "/tool"), "new tool");
    EXPECT_EQ(Install::Read(in.path + "/data.txt"), "new data");
    EXPECT_TRUE(QFile::permissions(in.path + "/tool") & QFile::ExeOwner);
    EXPECT_FALSE(QFile::permissions(in.path + "/data.txt") & QFile::ExeOwner);
    // The program that is started again can be.
    EXPECT_TRUE(QFile::permissions(in.path + "/Talvora") & QFile::ExeOwner);
    // Files not named in the list stay in the work folder.
    EXPECT_TRUE(QFile::exists(in.work + "/stale.bin"));
    // Nothing else arrived, and no backup folder is left behind.
    EXPECT_EQ(in.Entries(), (QStringList{"Talvora", "Update", "data.txt", "tool"}));
}

// The failing file is the middle one of three, so one file comes before it in the list and one
// after, and both must end up unchanged.
TEST(InstallMove, AFailedStepPutsEveryOldFileBack)
{
    struct Case
    {
        const char* what;
        std::function<void(const Install&)> arrange;
    } const cases[] = {
        {"target is a folder", [](const Install& in) { QDir().mkpath(in.path + "/b"); }},
        {"source is missing", [](const Install& in) { QFile::remove(in.work + "/b"); }},
    };
    for (const Case& c : cases) {
        const Install in;
        in.Write(in.path + "/a", "old a");
        in.Write(in.path + "/c", "old c");
        in.Write(in.work + "/a", "new a");
        in.Write(in.work + "/b", "new b");
        in.Write(in.work + "/c", "new c");
        c.arrange(in);
        // Taken after arrange, so that the folder "b" made by the first case counts as already
        // there.
        const QStringList before = in.Entries();
        const QString failure = CInstallMove::Move(in.work, in.path, {"a", "b", "c"});
        // The failure text begins with the name of the file that could not be moved.
        EXPECT_TRUE(failure.startsWith("b")) << c.what << ": " << failure.toStdString();
        EXPECT_EQ(Install::Read(in.path + "/a"), "old a") << c.what;
        EXPECT_EQ(Install::Read(in.path + "/c"), "old c") << c.what;
        // The new file has to be in the work folder again as well, not just the old one in its
        // place.
        EXPECT_EQ(Install::Read(in.work + "/a"), "new a") << c.what;
        EXPECT_EQ(in.Entries(), before) << c.what;
    }
}

} // namespace
