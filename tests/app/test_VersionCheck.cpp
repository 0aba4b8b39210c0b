/*
 * Checks the start-up version check at two levels. A table feeds page texts straight to
 * DecideVersion and compares the outcome and the updater's arguments. The run tests then let a
 * real CMessengerDlg fetch a page from a local HTTP server and, if needed, start a fake updater
 * found through PATH, which records its arguments in a file. Settings, PATH and that file belong
 * to the fixture, so the updater must be installed, or PATH changed, before the check runs. The
 * server works on the test's own thread and answers only while events are processed.
 */
#include "app/CAppSettings.h"
#include "app/CMessengerDlg.h"
#include "app/CVersionCheck.h"
#include "app/FakeLinks.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t Packed(int a, int b, int c, int d)
{
    return (std::int64_t{a} << 48) | (std::int64_t{b} << 32) | (std::int64_t{c} << 16) | d;
}

struct DecisionCase
{
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    const char* page; // nullptr: unreadable
    std::int64_t own;
    VersionOutcome outcome;
    // Filled for Update alone; the other outcomes must leave the argument list empty.
    QStringList args;
};

class VersionDecision : public testing::TestWithParam<DecisionCase>
{
};

TEST_P(VersionDecision, FollowsTheTable)
{
    const DecisionCase& c = GetParam();
    // Keeps a page that could not be read (nullopt) apart from one that was read but is empty; the
    // table expects Unreadable for both.
    const auto page = c.page ? std::optional<QByteArray>(QByteArray(c.page)) : std::nullopt;
    const CVersionDecision d = DecideVersion(page, c.own, "upd.example", 8080);
    EXPECT_EQ(d.outcome, c.outcome);
    EXPECT_EQ(d.updaterArgs, c.args);
}

// A page holds the version, the file names, an empty field that ends them, and then the server's
// address and port. The updater gets host:port, the version, the number of files and the names, so
// two files give "2", "a.exe", "b.dll". Page parts are cut to 16 bits: 65537 becomes 1, which
// makes PartModulo equal to the own version. The packed value is signed: 32768 as first part sets
// the top bit, so NegativePage counts as older than 0.0.0.0.
INSTANTIATE_TEST_SUITE_P(
    Table, VersionDecision,
    testing::Values(
        DecisionCase{"Unreadable", nullptr, Packed(0, 0, 1, 9), VersionOutcome::Unreadable, {}},
        DecisionCase{"Empty", "", Packed(0, 0, 1, 9), VersionOutcome::Unreadable, {}},
        DecisionCase{"NotV", "<html>404</html>", Packed(0, 0, 1, 9), VersionOutcome::Unreadable, {}},
        DecisionCase{"NoServerPart", "Vx.0.0.1.10#a.exe#", Packed(0, 0, 1, 9), VersionOutcome::Malformed, {}},
        DecisionCase{"BadServer", "Vx.0.0.1.10#a.exe##999.1.1.1#19000", 0, VersionOutcome::Malformed, {}},
        // The updater reduces the name to a safe base name; the start goes on to the update.
        DecisionCase{"PathInName",
                     "Vx.0.0.1.10#../a.exe##127.0.0.1#19000",
                     0,
                     VersionOutcome::Update,
                     {"upd.example:8080", "0.0.1.10", "1", "../a.exe"}},
        DecisionCase{"BlankInName", "Vx.0.0.1.10#a b.exe##127.0.0.1#19000", 0, VersionOutcome::Malformed, {}},
        DecisionCase{
            "Equal", "Vx.0.0.1.9#a.exe##127.0.0.1#19000", Packed(0, 0, 1, 9), VersionOutcome::UpToDate, {}},
        DecisionCase{"OwnNewer",
                     "Vx.0.0.1.9#a.exe##127.0.0.1#19000",
                     Packed(0, 0, 2, 0),
                     VersionOutcome::UpToDate,
                     {}},
        DecisionCase{"Newer",
                     "Vx.0.0.1.10#a.exe#b.dll##127.0.0.1#19000",
                     Packed(0, 0, 1, 9),
                     VersionOutcome::Update,
                     {"upd.example:8080", "0.0.1.10", "2", "a.exe", "b.dll"}},
        DecisionCase{"PartsAreNotFractions",
                     "Vx.0.0.2.0#a.exe##127.0.0.1#19000",
                     Packed(0, 0, 1, 65535),
                     VersionOutcome::Update,
                     {"upd.example:8080", "0.0.2.0", "1", "a.exe"}},
        DecisionCase{"PartModulo",
                     "Vx.0.0.1.65537#a.exe##127.0.0.1#19000",
                     Packed(0, 0, 1, 1),
                     VersionOutcome::UpToDate,
                     {}},
        DecisionCase{"NegativePage",
                     "Vx.32768.0.0.0#a.exe##127.0.0.1#19000",
                     Packed(0, 0, 0, 0),
                     VersionOutcome::UpToDate,
                     {}},
        DecisionCase{"NewerWithoutFiles",
                     "Vx.0.0.1.10##127.0.0.1#19000",
                     Packed(0, 0, 1, 9),
                     VersionOutcome::NoFiles,
                     {}}),
    [](const testing::TestParamInfo<DecisionCase>& info) { return std::string(info.param.name); });

// One HTTP answer per connection, with the page given.
class PageServer
{
public:
    explicit PageServer(QByteArray page, int status = 200) : m_page(std::move(page)), m_status(status)
    {
        // Port 0 lets the system pick a free port, which Host() then reports.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* s = m_server.nextPendingConnection();
            // The socket is also the context object, so the handler is dropped together with it.
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                // The request is read but not examined: every path gets the same page.
                s->readAll();
                s->write("HTTP/1.0 " + QByteArray::number(m_status) +
                         " X\r\nContent-Length: " + QByteArray::number(m_page.size()) + "\r\n\r\n" + m_page);
                // Closes only after the bytes still waiting have been written.
                s->disconnectFromHost();
            });
        });
    }
    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    QByteArray m_page;
    int m_status;
};

class CheckVersionRun : public testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
        qputenv("TALVORA_BOX_AUTOCLOSE_MS", "20");
        // PATH belongs to the whole process, so the old value is kept for TearDown, which also
        // runs after a failed test.
        m_oldPath = qgetenv("PATH");
        m_record = m_home.filePath("argv.txt");
    }
    void TearDown() override { qputenv("PATH", m_oldPath); }

    // A fake updater on PATH that writes its arguments, one a line.
    void InstallFakeUpdater()
    {
        const QString bin = m_home.filePath("bin");
        QDir().mkpath(bin);
        QFile script(bin + "/" + kUpdaterName);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes to a .tmp file and renames it when complete, so Recorded() cannot find
        // a half-written list.
        script.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + m_record.toUtf8() +
                     ".tmp'\nmv '" + m_record.toUtf8() + ".tmp' '" + m_record.toUtf8() + "'\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The fake's folder stands first, ahead of any installed updater; the rest of PATH stays
        // so that the script finds mv.
        qputenv("PATH", bin.toUtf8() + ":" + m_oldPath);
    }

    // Stores the hosts in the settings before the dialog is built, then runs the check. The tests
    // expect 1 when the program may go on and 0 when it has to end.
    int Check(const PageServer& server)
    {
        CRegSettings().WriteString(appreg::kWebHost, server.Host());
        CRegSettings().WriteString(appreg::kUpdateHost, QStringLiteral("127.0.0.1"));
        CMessengerDlg::Services services;
        CMessengerDlg dlg({"Talvora"}, std::move(services));
        return dlg.CheckVersion();
    }

    // The updater is a process of its own, so its file is awaited with events running. An empty
    // list means that no file appeared in time.
    QStringList Recorded(int waitMs = 3000)
    {
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(m_record) && t.elapsed() < waitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QFile file(m_record);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_home;
    QByteArray m_oldPath;
    QString m_record;
};

QByteArray PageFor(std::int64_t packed, const char* files)
{
    const auto part = [&](int shift) { return QByteArray::number(int((packed >> shift) & 0xFFFF)); };
    return "Version." + part(48) + "." + part(32) + "." + part(16) + "." + part(0) + "#" + files +
           "#127.0.0.1#19000#";
}

TEST_F(CheckVersionRun, UpToDateContinuesWithoutStartingTheUpdater)
{
    // Installed although it must not run; otherwise an empty record could just mean that there was
    // nothing to start.
    InstallFakeUpdater();
    PageServer server(PageFor(OwnPackedVersion(), "Talvora#"));
    EXPECT_EQ(Check(server), 1);
    // That nothing starts can only be shown by waiting, so the wait is kept short.
    EXPECT_TRUE(Recorded(300).isEmpty());
}

TEST_F(CheckVersionRun, NewerVersionStartsTheUpdaterWithHostVersionCountAndNames)
{
    InstallFakeUpdater();
    // Adding 1 to the packed value raises the last part, the smallest step that counts as newer.
    PageServer server(PageFor(OwnPackedVersion() + 1, "Talvora#libx.so#"));
    EXPECT_EQ(Check(server), 0);
    const QStringList args = Recorded();
    // Host, version, count and two names. The size is asserted first because the entries are then
    // read by index.
    ASSERT_EQ(args.size(), 5);
    EXPECT_EQ(args[0], "127.0.0.1:8080");
    EXPECT_EQ(args[2], "2");
    EXPECT_EQ(args[3], "Talvora");
    EXPECT_EQ(args[4], "libx.so");
}

TEST_F(CheckVersionRun, MissingUpdaterStillEnds)
{
    // Replaces PATH entirely with a folder that is never created, so no updater can be found; the
    // result must still be 0.
    qputenv("PATH", m_home.filePath("nothing").toUtf8());
    PageServer server(PageFor(OwnPackedVersion() + 1, "Talvora#"));
    EXPECT_EQ(Check(server), 0);
}

TEST_F(CheckVersionRun, ErrorStatusAndUnreachableHostEnd)
{
    // The body carries the own version, which with status 200 would return 1. The 0 therefore
    // comes from the status.
    PageServer notFound(PageFor(OwnPackedVersion(), "Talvora#"), 404);
    EXPECT_EQ(Check(notFound), 0);
    CRegSettings().WriteString(appreg::kWebHost, QStringLiteral("127.0.0.1:1"));
    // The dialog is built directly, since Check() would overwrite the unreachable address with a
    // running server's.
    CMessengerDlg dlg({"Talvora"}, CMessengerDlg::Services{});
    EXPECT_EQ(dlg.CheckVersion(), 0);
}

} // namespace
