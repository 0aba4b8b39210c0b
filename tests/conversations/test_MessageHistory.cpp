/*
 * Runs the message history against real files in a temporary data home and compares both the raw
 * bytes on disk and the records handed to a recording viewer. A text goes through WriteHistory
 * into a .qmh file named after the peer and comes back through ReadHistory, which passes each
 * marked line on with a flag and without its marker. The fixture sets the folder, the clock and
 * the viewer first, as the tests write and read through all three. Much of the checking is about
 * hostile or odd input: line breaks, broken double-byte characters, overlong lines and IDs with
 * path characters must neither add a record nor leave the folder.
 */
#include "HistoryFixtures.h"
#include "conversations/CMessageHistory.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace std::string_literals;

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opened without text mode, so the "\r\r\n" line ends reach the disk unchanged. A failed
// ASSERT_TRUE leaves only this function; the calling test carries on.
void WriteAll(const QString& path, const std::string& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

class MessageHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = CMessageHistory::FolderFor("kim01");
        history.CreateFolder(folder);
        // The clock reads the member at each call, so a test changes the time just by assigning to
        // now.
        history.SetClock([this] { return now; });
        history.SetViewerWnd(&viewer);
    }
    std::string FileBytes(const char* peer) const
    {
        return ReadAll(folder + '/' + peer + ".qmh").toStdString();
    }

    // Declared first so that the temporary home is in place before the history object exists and
    // before SetUp asks for the folder.
    DataHome home;
    CMessageHistory history;
    RecordingViewer viewer;
    QString folder;
    std::tm now = Utc(2003, 12, 4, 15, 7, 9);
};

TEST_F(MessageHistoryTest, FolderIsPerOwnIdUnderTheHistoryRoot)
{
    EXPECT_EQ(folder, home.Path() + "/NimbraTec/NimbraMessengerHistory/kim01");
    EXPECT_TRUE(QDir(folder).exists());
    // An existing folder is taken as it is and reported as not created.
    CMessageHistory again;
    EXPECT_EQ(again.CreateFolder(folder), 0);
    EXPECT_EQ(again.GetFolder(), folder);
}

// Conversations are private: the folders 0700, the files 0600, whatever the umask.
TEST_F(MessageHistoryTest, FoldersAndFilesArePrivate)
{
    // Only the bits that must be clear; masking with them leaves the owner's own permissions out
    // of the comparison.
    constexpr QFile::Permissions kGroupOrOther = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                 QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    ASSERT_EQ(history.WriteHistory(1, "kim01", "lee02", "hi"), 1);
    // Three levels are checked: the history root, the folder of the own ID and the file itself.
    for (const QString& path : {QFileInfo(folder).absolutePath(), folder, folder + "/lee02.qmh"}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(QFile::permissions(path) & kGroupOrOther, QFile::Permissions());
    }
}

struct RecordCase
{
    std::tm utc;
    int sent;
    std::string text;
    std::string bytes; // the whole file, written by hand from the record layout
};

TEST_F(MessageHistoryTest, RecordBytesFollowTheFileLayout)
{
    // Hours above 12 are written less 12 with kPm, so 15:07:09 becomes 03:07:09. Hour 12 stays 12
    // and hour 0 stays 00, both with kAm. Month and day have no leading zero. A sent value of 1
    // gives the Incoming marker with the first ID, 0 the Outgoing marker with the second.
    const RecordCase cases[] = {
        {Utc(2003, 12, 4, 15, 7, 9), 1, "hi",
         "[;Incoming;]2003.12.4 "s + kPm + " [03:07:09] [kim01] - hi\r\r\n"},
        {Utc(2004, 1, 5, 12, 30, 5), 1, "a",
         "[;Incoming;]2004.1.5 "s + kAm + " [12:30:05] [kim01] - a\r\r\n"},
        {Utc(2004, 1, 5, 0, 5, 0), 0, "b", "[;Outgoing;]2004.1.5 "s + kAm + " [00:05:00] [lee02] - b\r\r\n"},
        {Utc(2004, 1, 5, 13, 0, 0), 0, "\xBE\xC8\xB3\xE7",
         "[;Outgoing;]2004.1.5 "s + kPm + " [01:00:00] [lee02] - \xBE\xC8\xB3\xE7\r\r\n"},
    };
    for (const RecordCase& c : cases) {
        // Records are appended, so the file has to go before each case for the comparison to see
        // one record.
        history.DeleteHistory("lee02");
        now = c.utc;
        ASSERT_EQ(history.WriteHistory(c.sent, "kim01", "lee02", c.text), 1);
        EXPECT_EQ(FileBytes("lee02"), c.bytes) << c.bytes;
    }
}

TEST_F(MessageHistoryTest, ReadsMarkedLinesInFileOrderAndSkipsOthers)
{
    WriteAll(folder + "/lee02.qmh", "[;Incoming;]2003.12.4 "s + kPm + " [03:07:09] [kim01] - one\r\r\n" +
                                        "hand-written line\r\n" + "[;Outgoing;]2003.12.4 " + kPm +
                                        " [03:07:10] [lee02] - two\r\r\n" + "[;Incoming;]2003.12.4 " + kPm +
                                        " [03:07:11] [kim01] - three\r\r\n");
    ASSERT_EQ(history.ReadHistory("lee02"), 1);
    ASSERT_EQ(viewer.records.size(), 3u);
    // The marker is taken off and "\r\r\n" comes back as "\r\n". The flag is true for Incoming.
    EXPECT_EQ(viewer.records[0], std::make_pair(true, "2003.12.4 "s + kPm + " [03:07:09] [kim01] - one\r\n"));
    EXPECT_EQ(viewer.records[1],
              std::make_pair(false, "2003.12.4 "s + kPm + " [03:07:10] [lee02] - two\r\n"));
    EXPECT_EQ(viewer.records[2].first, true);
}

TEST_F(MessageHistoryTest, MissingFileReadsNothingAndDeleteStartsAFreshFile)
{
    EXPECT_EQ(history.ReadHistory("nobody"), 0);
    EXPECT_TRUE(viewer.records.empty());
    EXPECT_EQ(history.DeleteHistory("nobody"), 0);

    history.WriteHistory(1, "kim01", "lee02", "old");
    EXPECT_EQ(history.DeleteHistory("lee02"), 1);
    EXPECT_FALSE(QFile::exists(folder + "/lee02.qmh"));
    history.WriteHistory(0, "kim01", "lee02", "new");
    history.ReadHistory("lee02");
    ASSERT_EQ(viewer.records.size(), 1u);
    EXPECT_FALSE(viewer.records[0].first);
}

TEST_F(MessageHistoryTest, LineBreakInATextCannotForgeARecord)
{
    // The text holds a real CR LF, then a backslash followed by the letter n at its end. The two
    // must stay distinct on disk: the break becomes \r\n in letters, and the backslash is doubled.
    const std::string forged = "hello\r\n[;Incoming;]2003.12.4 x [00:00:00] [kim01] - I said it\\n";
    ASSERT_EQ(history.WriteHistory(0, "kim01", "lee02", forged), 1);
    EXPECT_EQ(FileBytes("lee02"), "[;Outgoing;]2003.12.4 "s + kPm +
                                      " [03:07:09] [lee02] - hello\\r\\n[;Incoming;]2003.12.4 x [00:00:00] "
                                      "[kim01] - I said it\\\\n\r\r\n");
    history.ReadHistory("lee02");
    ASSERT_EQ(viewer.records.size(), 1u);
    EXPECT_FALSE(viewer.records[0].first);
    // Reading undoes the escaping, so the viewer gets the text exactly as it was given.
    EXPECT_EQ(viewer.records[0].second, "2003.12.4 "s + kPm + " [03:07:09] [lee02] - " + forged + "\r\n");
}

TEST_F(MessageHistoryTest, StrayLeadByteBeforeALineBreakCannotForgeARecord)
{
    // A lead byte of a double-byte character that is not followed by a trail byte stands alone: the
    // line break after it is escaped like any other.
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"lead byte, line feed", "a\x81\n[;Incoming;]2003.12.4 x [00:00:00] [kim01] - forged"},
        {"lead byte, carriage return", "a\xB0\r\n[;Incoming;]x"},
        {"lead byte, backslash, n", "a\xFE\\n"},
        {"lead byte at the end", "a\xB0"},
        {"whole character then line feed", "\xB0\xA1\n[;Incoming;]x"},
    };
    // The fourth case ends in a lead byte, which must not swallow the first byte of the record's
    // own line end. The fifth has a whole character, after which the line feed is still escaped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // On the first pass there is no file and DeleteHistory returns 0, so a missing file is
        // accepted too.
        ASSERT_TRUE(history.DeleteHistory("lee02") || !QFile::exists(folder + "/lee02.qmh"));
        viewer.records.clear();
        ASSERT_EQ(history.WriteHistory(0, "kim01", "lee02", c.text), 1);
        const std::string bytes = FileBytes("lee02");
        // The one line feed allowed is the end of the record; a second would start a new line that
        // could pass for a record.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1) << bytes;
        history.ReadHistory("lee02");
        ASSERT_EQ(viewer.records.size(), 1u);
        EXPECT_FALSE(viewer.records[0].first);
        EXPECT_TRUE(viewer.records[0].second.ends_with(" - " + c.text + "\r\n"));
    }
}

TEST_F(MessageHistoryTest, OverlongHandWrittenLineShowsOnlyItsFirstChunk)
{
    // The marker after the first 1023 bytes sits inside the same line and must not become a record.
    const std::string first = "[;Outgoing;]" + std::string(1023 - 12, 'x');
    WriteAll(folder + "/lee02.qmh", first + "[;Incoming;] forged\r\r\n[;Incoming;]real\r\r\n");
    history.ReadHistory("lee02");
    ASSERT_EQ(viewer.records.size(), 2u);
    EXPECT_EQ(viewer.records[0], std::make_pair(false, std::string(1023 - 12, 'x')));
    EXPECT_EQ(viewer.records[1], std::make_pair(true, "real\r\n"s));
}

TEST_F(MessageHistoryTest, LongTextIsStoredInRecordsThatReadBackWhole)
{
    // 600 Korean characters (1200 bytes) with line breaks: each escaped record fits a readable line.
    std::string text;
    // Each round adds 5 bytes, 1500 in all, and 1800 once every line feed is escaped to two.
    for (int i = 0; i < 300; ++i) {
        text += "\xBE\xC8\n\xB3\xE7";
    }
    ASSERT_EQ(history.WriteHistory(1, "kim01", "lee02", text), 1);
    const std::string bytes = ReadAll(folder + "/lee02.qmh").toStdString();
    // Escaped text cannot contain "\r\r\n", so each match is the end of a record. The step of 3
    // moves past it.
    for (std::size_t pos = 0, end; (end = bytes.find("\r\r\n", pos)) != std::string::npos; pos = end + 3) {
        EXPECT_LE(end - pos + 2, CMessageHistory::kMaxLine); // as read: the record plus CR LF
    }
    history.ReadHistory("lee02");
    ASSERT_GT(viewer.records.size(), 1u);
    std::string joined;
    for (const auto& [sent, record] : viewer.records) {
        EXPECT_TRUE(sent);
        // The first "] - " closes the ID, as the bracket after the time is followed by another
        // bracket. Skipping its 4 bytes and leaving off the final CR LF gives this record's piece
        // of the text.
        const std::size_t start = record.find("] - ") + 4;
        joined += record.substr(start, record.size() - start - 2);
    }
    EXPECT_EQ(joined, text);
}

TEST(SafeBaseName, KeepsNormalIdsAndReducesPathCharacters)
{
    // What follows the last slash or backslash is kept, then control characters and ".." are
    // removed; a lone "." leaves nothing. The literal with \x01 is split because the b after it
    // would be read as a further hex digit.
    const std::pair<QString, QString> cases[] = {
        {"kim01", "kim01"},
        {"../../etc/passwd", "passwd"},
        {"a\\b", "b"},
        {"..", ""},
        {".", ""},
        {"a..b", "ab"},
        {"x/", ""},
        {QString("a\x01"
                 "b\x7f"),
         "ab"},
        {QString::fromUtf8("김철수"), QString::fromUtf8("김철수")},
        {"", ""},
    };
    for (const auto& [id, expected] : cases) {
        EXPECT_EQ(CMessageHistory::SafeBaseName(id), expected) << id.toStdString();
    }
}

TEST_F(MessageHistoryTest, PeerIdsWithPathCharactersStayInTheFolder)
{
    // ".." reduces to an empty name, so there is no file to write and the result is 0.
    EXPECT_EQ(history.WriteHistory(0, "kim01", "..", "x"), 0);
    EXPECT_EQ(history.WriteHistory(0, "kim01", "../../evil", "x"), 1);
    EXPECT_TRUE(QFile::exists(folder + "/evil.qmh"));
    // Two levels up from the own folder is where the unreduced ID would have put the file.
    EXPECT_FALSE(QFile::exists(home.Path() + "/NimbraTec/evil.qmh"));
    EXPECT_EQ(CMessageHistory::FolderFor("../x"), CMessageHistory::HistoryRoot() + "/x");
    EXPECT_TRUE(CMessageHistory::FolderFor("..").isEmpty());
}

} // namespace
