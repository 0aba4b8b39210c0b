#include "common/WriteLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Points XDG_DATA_HOME at a fresh folder, so the log of each test is its own.
class WriteLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Unset and set-but-empty are different states, so m_saved is filled only when the
        // variable exists; TearDown uses that to choose between restoring and unsetting.
        if (qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
            m_saved = qgetenv("XDG_DATA_HOME");
        }
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
    }
    void TearDown() override
    {
        if (m_saved) {
            qputenv("XDG_DATA_HOME", *m_saved);
        } else {
            qunsetenv("XDG_DATA_HOME");
        }
    }

    // Returns the raw bytes: without the Text flag Qt leaves CR LF as it is, which Lines depends
    // on. A file that can't be opened gives an empty string.
    static std::string ReadLog()
    {
        QFile file(LogFilePath());
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return file.readAll().toStdString();
    }

    // The file split into lines, each without its CR LF; fails when a line lacks it.
    static std::vector<std::string> Lines(const std::string& log)
    {
        std::vector<std::string> lines;
        std::size_t start = 0;
        // For "a\r\nbc\r\n" the first find gives 1, "a" is stored and start becomes 3; the second
        // gives 5, "bc" is stored and start becomes 7, the size, which ends the loop.
        while (start < log.size()) {
            const std::size_t end = log.find("\r\n", start);
            // A non-fatal check is used because the ASSERT macros return without a value, which a
            // function with a result can't do; the break below then stops before npos is used as a
            // position.
            EXPECT_NE(end, std::string::npos) << "a line without CR LF";
            if (end == std::string::npos) {
                break;
            }
            lines.push_back(log.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    QTemporaryDir m_dir;
    std::optional<QByteArray> m_saved;
};

// The message of a line "[hh:mm:ss] - message", or nothing when the line has another form.
std::optional<std::string> MessageOf(const std::string& line)
{
    // Each '0' in the pattern stands for any digit and the other characters must match exactly.
    // Ranges are not checked, so "[99:99:99] - x" would pass and give "x".
    const std::string form = "[00:00:00] - ";
    if (line.size() < form.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < form.size(); ++i) {
        const bool digit = line[i] >= '0' && line[i] <= '9';
        if (form[i] == '0' ? !digit : line[i] != form[i]) {
            return std::nullopt;
        }
    }
    return line.substr(form.size());
}

TEST_F(WriteLogTest, FileLivesInTheDataFolderAndIsPrivate)
{
    EXPECT_EQ(LogFilePath(),
              m_dir.path() + QStringLiteral("/NimbraTec/NimbraMessengerLog/NimbraMessengerLog.txt"));
    ASSERT_TRUE(CreateLogFolder());
    EXPECT_TRUE(CreateLogFolder()) << "an existing folder is fine";
    // The return value is 0 here as well as when the line is lost in
    // MissingFolderLosesTheLineSilently, so it can't tell a caller whether anything was written.
    EXPECT_EQ(WriteLog(this, "Send --> %s", "login"), 0);
    // Masking with these bits leaves the owner's permissions out of the comparison. For the folder
    // the execute bits are added, since on a directory they grant entry.
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ(QFileInfo(LogFilePath()).permissions() & others, QFile::Permissions());
    EXPECT_EQ(QFileInfo(LogFolderPath()).permissions() & (others | QFile::ExeGroup | QFile::ExeOther),
              QFile::Permissions());
}

TEST_F(WriteLogTest, LinesAreAppendedInCallOrderWithCrLf)
{
    ASSERT_TRUE(CreateLogFolder());
    WriteLog(nullptr, "Send --> type %d, id %s", 11010, "kim");
    WriteLog(nullptr, "Receive --> %u bytes", 42u);
    WriteLog(nullptr, "%s", "연결 끊김");

    const std::string log = ReadLog();
    ASSERT_EQ(log.back(), '\n');
    const std::vector<std::string> lines = Lines(log);
    ASSERT_EQ(lines.size(), 3u);
    const char* messages[] = {"Send --> type 11010, id kim", "Receive --> 42 bytes", "연결 끊김"};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto message = MessageOf(lines[i]);
        ASSERT_TRUE(message) << lines[i];
        EXPECT_EQ(*message, messages[i]);
    }

    // A later call appends to what is there; nothing is truncated.
    WriteLog(nullptr, "again");
    // Comparing just the old length keeps the new line's stamp, which can't be predicted, out of
    // the check.
    EXPECT_EQ(ReadLog().substr(0, log.size()), log);
}

TEST_F(WriteLogTest, LongMessageMakesOneLineOfAtMost1023Bytes)
{
    ASSERT_TRUE(CreateLogFolder());
    const std::string message(2000, 'm');
    WriteLog(nullptr, "%s", message.c_str());
    const std::string log = ReadLog();
    EXPECT_LE(log.size(), 1023u);
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
    ASSERT_EQ(Lines(log).size(), 1u);
    // The stamp and separator take 13 bytes and CR LF takes 2, so 1008 of the 2000 message bytes
    // remain: 13 + 1008 + 2 = 1023.
    EXPECT_EQ(log.size(), 1023u) << "the cut keeps as much of the message as fits";
}

TEST_F(WriteLogTest, StampIsTheUtcTimeOfDay)
{
    const char* savedTz = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer from getenv; afterwards
    // savedTz serves only to tell whether the variable was set.
    const std::string saved = savedTz ? savedTz : "";
    setenv("TZ", "Asia/Seoul", 1); // nine hours ahead of UTC
    // Makes the C library take over the new zone, so a stamp in local time would be nine hours off
    // and fail the check.
    tzset();

    ASSERT_TRUE(CreateLogFolder());
    const std::time_t before = std::time(nullptr);
    WriteLog(nullptr, "stamp");
    const std::time_t after = std::time(nullptr);

    if (savedTz) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();

    // The clock may tick between the two readings around the call, so the stamp of every second
    // from before to after is accepted.
    std::set<std::string> allowed;
    for (std::time_t t = before; t <= after; ++t) {
        std::tm utc{};
        gmtime_r(&t, &utc);
        char stamp[16];
        std::snprintf(stamp, sizeof stamp, "[%02d:%02d:%02d]", utc.tm_hour, utc.tm_min, utc.tm_sec);
        allowed.insert(stamp);
    }
    const std::string log = ReadLog();
    ASSERT_GE(log.size(), 10u);
    EXPECT_TRUE(allowed.count(log.substr(0, 10))) << log;
}

TEST_F(WriteLogTest, MissingFolderLosesTheLineSilently)
{
    EXPECT_EQ(WriteLog(this, "lost %d", 1), 0);
    EXPECT_FALSE(QFile::exists(LogFilePath()));
    EXPECT_FALSE(QDir(LogFolderPath()).exists()) << "only the start-up creates the folder";
}

TEST_F(WriteLogTest, ConcurrentWritersProduceWholeLines)
{
    ASSERT_TRUE(CreateLogFolder());
    constexpr int kThreads = 8;
    constexpr int kLinesEach = 200;
    const std::string padding(300, 'p'); // long lines make torn writes likely if they could happen
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing it. The padding
        // can be a reference, as the threads are joined before it goes out of scope.
        threads.emplace_back([t, &padding] {
            for (int i = 0; i < kLinesEach; ++i) {
                WriteLog(nullptr, "thread %d line %d %s", t, i, padding.c_str());
            }
        });
    }
    // Joining first makes sure that all 1600 lines are written before the file is read.
    for (std::thread& thread : threads) {
        thread.join();
    }

    const std::vector<std::string> lines = Lines(ReadLog());
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLinesEach));
    // Holds the line number expected next from each thread. Lines of different threads may mix
    // freely, but within one thread the numbers must run from 0 without a gap.
    std::vector<int> next(kThreads, 0);
    for (const std::string& line : lines) {
        const auto message = MessageOf(line);
        ASSERT_TRUE(message) << line;
        // The padding has no spaces, so the last extraction takes it whole, and a line torn or
        // mixed with another fails one of the checks below.
        std::istringstream in(*message);
        std::string word1, word2, rest;
        int t = -1, i = -1;
        in >> word1 >> t >> word2 >> i >> rest;
        ASSERT_TRUE(t >= 0 && t < kThreads) << line;
        EXPECT_EQ(i, next[t]++) << "each thread's lines stay in its call order";
        EXPECT_EQ(rest, padding);
    }
}

struct LineCase
{
    int hour, minute, second;
    std::string message;
    std::string expected;
};

TEST(BuildLogLine, FormatsAndCutsWithoutSplittingACharacter)
{
    const std::string a1007(1007, 'a');
    const LineCase cases[] = {
        {1, 2, 3, "abc", "[01:02:03] - abc\r\n"},
        {23, 59, 59, "", "[23:59:59] - \r\n"},
        {0, 0, 0, std::string(1008, 'x'), "[00:00:00] - " + std::string(1008, 'x') + "\r\n"},
        {0, 0, 0, std::string(1009, 'x'), "[00:00:00] - " + std::string(1008, 'x') + "\r\n"},
        // A three-byte character across the limit is left out whole.
        {0, 0, 0, a1007 + "가", "[00:00:00] - " + a1007 + "\r\n"},
        // A peer's text cannot end the line or forge the next one.
        {0, 0, 0, "hi\r\n[00:00:01] - forged", "[00:00:00] - hi\\r\\n[00:00:01] - forged\r\n"},
        {0, 0, 0, std::string("a\tb\x01\x1F\x7F\0c", 8), "[00:00:00] - a\\tb\\x01\\x1F\\x7F\\x00c\r\n"},
        {0, 0, 0, "ends with a line break\n", "[00:00:00] - ends with a line break\r\n"},
        // An escape across the limit is left out whole.
        {0, 0, 0, a1007 + "\nx", "[00:00:00] - " + a1007 + "\r\n"},
        {0, 0, 0, std::string(1006, 'a') + "\x02", "[00:00:00] - " + std::string(1006, 'a') + "\r\n"},
        {0, 0, 0, std::string(1004, 'a') + "\x02", "[00:00:00] - " + std::string(1004, 'a') + "\\x02\r\n"},
    };
    for (const LineCase& c : cases) {
        std::tm utc{};
        utc.tm_hour = c.hour;
        utc.tm_min = c.minute;
        utc.tm_sec = c.second;
        const std::string line = logdetail::BuildLogLine(utc, c.message);
        EXPECT_EQ(line, c.expected) << c.message.size();
        EXPECT_LE(line.size(), 1023u);
    }
}

} // namespace
