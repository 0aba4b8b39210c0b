/*
 * Checks how a name sent by a peer becomes a file in the receive folder: it is reduced to a base
 * name, given a counter if that name is taken, and created without touching what is already there.
 * The first tests need no disk, and the fixture works in a temporary folder of its own.
 */
#include "conversations/ReceivedFileName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(ReceivedFileName, OnlyASafeBaseNameRemains)
{
    // Both kinds of slash separate folders, whatever the platform. An empty result means that no
    // usable name is left, as for names made only of dots; leading dots before other characters
    // are kept.
    const struct
    {
        QString received, expected;
    } cases[] = {
        {"report.doc", "report.doc"},
        {"..\\x", "x"},
        {"/etc/passwd", "passwd"},
        {"C:\\Windows\\win.ini", "win.ini"},
        {"a/b\\c/../d.txt", "d.txt"},
        {"dir/", ""},
        {"..", ""},
        {".", ""},
        {"...", ""},
        {"", ""},
        {QString("bad\x01\nname\x7F.txt"), "badname.txt"},
        {"..hidden", "..hidden"},
        {"보고서.hwp", "보고서.hwp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(receivedname::SafeBaseName(c.received), c.expected) << c.received.toStdString();
}

TEST(ReceivedFileName, CollisionNamesSplitAtTheFirstDot)
{
    // The counter goes before the first dot, so "archive.tar.gz" keeps both endings. A name
    // without a dot counts as all ending, which puts the counter in front.
    EXPECT_EQ(receivedname::CollisionName("report.doc", 1), "report(1).doc");
    EXPECT_EQ(receivedname::CollisionName("archive.tar.gz", 0), "archive(0).tar.gz");
    EXPECT_EQ(receivedname::CollisionName("README", 0), "(0).README");
}

class CreateUniqueTest : public ::testing::Test
{
protected:
    void Touch(const QString& name)
    {
        QFile f(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QString Create(const QString& name)
    {
        // The descriptor belongs to the caller, who closes it; a negative one means there is none.
        const receivedname::CreatedFile file = receivedname::CreateUnique(dir.path(), name);
        if (file.fd >= 0)
            ::close(file.fd);
        return file.name;
    }
    QTemporaryDir dir;
};

TEST_F(CreateUniqueTest, TakenNamesGetTheNextCounter)
{
    // Counters start at 0. With report(0).doc taken as well, the next free one is 1.
    Touch("report.doc");
    Touch("report(0).doc");
    EXPECT_EQ(Create("report.doc"), "report(1).doc");
    Touch("archive.tar.gz");
    EXPECT_EQ(Create("archive.tar.gz"), "archive(0).tar.gz");
    Touch("README");
    EXPECT_EQ(Create("README"), "(0).README");
    EXPECT_EQ(Create("new.txt"), "new.txt");
}

TEST_F(CreateUniqueTest, AnExistingFileIsNeverReplacedNorALinkFollowed)
{
    Touch("keep.txt");
    // The link's target does not exist. Opening through the link would create it, so its absence
    // at the end shows that the link itself counted as a taken name.
    const QString outside = QDir(dir.path()).filePath("outside");
    ASSERT_TRUE(QFile::link(outside, QDir(dir.path()).filePath("link.txt")));
    EXPECT_EQ(Create("keep.txt"), "keep(0).txt");
    EXPECT_EQ(Create("link.txt"), "link(0).txt");
    QFile keep(QDir(dir.path()).filePath("keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::ReadOnly));
    EXPECT_EQ(keep.readAll(), "old");
    EXPECT_FALSE(QFile::exists(outside));
}

} // namespace
