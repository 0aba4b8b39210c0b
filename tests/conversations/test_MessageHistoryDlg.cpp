/*
 * Opens the history dialog on records written through CMessageHistory and checks its three views,
 * its buttons and the saved text file. The dialog reads the peer's file and sorts the records by
 * direction into the sent and received views, while the third view holds both kinds in file order.
 * Records added while it is open have to follow those already read, even in a view that has not
 * been shown yet. Deleting acts on the file as well as on the views, and saving exports the
 * combined view.
 */
#include "HistoryFixtures.h"
#include "conversations/CMessageHistory.h"
#include "conversations/CMessageHistoryDlg.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// Empty parts are skipped because the text may end in a line break, so this helper cannot reveal
// blank lines between records.
QStringList Lines(const QPlainTextEdit* view)
{
    return view->toPlainText().split('\n', Qt::SkipEmptyParts);
}

class MessageHistoryDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        history.CreateFolder(CMessageHistory::FolderFor("kim01"));
        // A fixed time gives every record the same stamp, so the order in the views can come only
        // from the file and not from sorting by time.
        history.SetClock([] { return Utc(2004, 1, 5, 9, 0, 0); });
    }
    // The flags alternate 1, 0, 1, so the received record lies between two sent ones and a
    // combined view built by joining the other two would show the wrong order.
    void WriteThree()
    {
        history.WriteHistory(1, "kim01", "lee02", "first");
        history.WriteHistory(0, "kim01", "lee02", "\xBE\xC8\xB3\xE7"); // "안녕"
        history.WriteHistory(1, "kim01", "lee02", "third");
    }

    DataHome home;
    CMessageHistory history;
};

TEST_F(MessageHistoryDlgTest, SplitsRecordsIntoTheThreeViewsInFileOrder)
{
    WriteThree();
    CMessageHistoryDlg dlg(history, "lee02");
    const QString stamp = QString::fromUtf8("2004.1.5 오전 [09:00:00] ");
    EXPECT_EQ(Lines(dlg.View(CMessageHistoryDlg::kSentTab)),
              QStringList({stamp + "[kim01] - first", stamp + "[kim01] - third"}));
    EXPECT_EQ(Lines(dlg.View(CMessageHistoryDlg::kReceivedTab)),
              QStringList({stamp + QString::fromUtf8("[lee02] - 안녕")}));
    EXPECT_EQ(Lines(dlg.View(CMessageHistoryDlg::kAllTab)),
              QStringList({stamp + "[kim01] - first", stamp + QString::fromUtf8("[lee02] - 안녕"),
                           stamp + "[kim01] - third"}));
    EXPECT_TRUE(dlg.SaveButton()->isEnabled());
    EXPECT_TRUE(dlg.DeleteButton()->isEnabled());
}

TEST_F(MessageHistoryDlgTest, RecordsAddedWhileOpenFollowTheReadOnesInEveryView)
{
    // Views of hidden tabs are filled when first shown; what arrives meanwhile must land after what
    // was read, in every view, whichever tab is shown.
    WriteThree();
    CMessageHistoryDlg dlg(history, "lee02");
    // These calls take a finished record without a marker, in the form the viewer gets from
    // ReadHistory, and they do not write to the file.
    dlg.UMAddReceivedMessage("2004.1.5 x [09:00:01] [lee02] - late\r\n");
    dlg.UMAddSentMessage("2004.1.5 x [09:00:02] [kim01] - later\r\n");
    // Showing the tab may trigger its first fill. The three stored records must then come before
    // the two late ones, not after them, and none may appear twice: 3 + 2 = 5.
    dlg.Tabs()->setCurrentIndex(CMessageHistoryDlg::kAllTab);
    const QStringList all = Lines(dlg.View(CMessageHistoryDlg::kAllTab));
    ASSERT_EQ(all.size(), 5);
    EXPECT_TRUE(all[0].endsWith("first") && all[2].endsWith("third"));
    EXPECT_TRUE(all[3].endsWith("late") && all[4].endsWith("later"));
    // This tab is never selected in the test, yet its view must be complete when asked for.
    const QStringList received = Lines(dlg.View(CMessageHistoryDlg::kReceivedTab));
    ASSERT_EQ(received.size(), 2);
    EXPECT_TRUE(received[1].endsWith("late"));
    EXPECT_TRUE(Lines(dlg.View(CMessageHistoryDlg::kSentTab)).last().endsWith("later"));
}

TEST_F(MessageHistoryDlgTest, TabsShowExactlyOneView)
{
    WriteThree();
    CMessageHistoryDlg dlg(history, "lee02");
    ASSERT_EQ(dlg.Tabs()->count(), 3);
    EXPECT_EQ(dlg.Tabs()->tabText(0), QString::fromUtf8("보낸 메시지"));
    for (int tab : {2, 1, 0}) {
        dlg.Tabs()->setCurrentIndex(tab);
        for (int view = 0; view < 3; ++view) {
            // isHidden reports the view's own state. isVisible would be false for all three,
            // because the dialog itself is never shown.
            EXPECT_EQ(dlg.View(CMessageHistoryDlg::Tab(view))->isHidden(), view != tab) << tab << view;
        }
    }
}

TEST_F(MessageHistoryDlgTest, DeleteAllRemovesTheFileAndEmptiesTheViews)
{
    WriteThree();
    {
        // The inner scope destroys this dialog first, so the one opened later can get its content
        // only from disk.
        CMessageHistoryDlg dlg(history, "lee02");
        dlg.OnDeleteAll();
        EXPECT_FALSE(QFile::exists(history.FilePath("lee02")));
        for (int view = 0; view < 3; ++view) {
            EXPECT_TRUE(dlg.View(CMessageHistoryDlg::Tab(view))->toPlainText().isEmpty());
        }
        // With no records left there is nothing to save or delete, so both buttons go off, and the
        // reopened dialog must also start with saving disabled.
        EXPECT_FALSE(dlg.SaveButton()->isEnabled());
        EXPECT_FALSE(dlg.DeleteButton()->isEnabled());
    }
    CMessageHistoryDlg reopened(history, "lee02");
    EXPECT_TRUE(reopened.View(CMessageHistoryDlg::kAllTab)->toPlainText().isEmpty());
    EXPECT_FALSE(reopened.SaveButton()->isEnabled());
}

// The comparison is case-sensitive and looks only at the end of the name: "history.TXT" and
// "a.txt.bak" both get a further ".txt".
TEST(MessageHistoryDlgSave, TxtIsAppendedUnlessTheNameEndsInLowerCaseTxt)
{
    const std::pair<QString, QString> cases[] = {
        {"/tmp/history", "/tmp/history.txt"},
        {"/tmp/history.txt", "/tmp/history.txt"},
        {"/tmp/history.TXT", "/tmp/history.TXT.txt"},
        {"/tmp/a.txt.bak", "/tmp/a.txt.bak.txt"},
    };
    for (const auto& [chosen, saved] : cases) {
        EXPECT_EQ(CMessageHistoryDlg::SaveFileName(chosen), saved);
    }
}

// The view holds Unicode text with plain line feeds, so saving converts both. 안녕 becomes four
// CP949 bytes, and each line ends in a single CR LF, unlike the CR CR LF of the history file. The
// direction markers are not exported.
TEST_F(MessageHistoryDlgTest, SavesTheAllViewAsCp949WithCrLf)
{
    WriteThree();
    CMessageHistoryDlg dlg(history, "lee02");
    const QString path = home.Path() + "/saved.txt";
    ASSERT_TRUE(dlg.SaveTo(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string stamp = "2004.1.5 "s + kAm + " [09:00:00] ";
    EXPECT_EQ(file.readAll().toStdString(), stamp + "[kim01] - first\r\n" + stamp +
                                                "[lee02] - \xBE\xC8\xB3\xE7\r\n" + stamp +
                                                "[kim01] - third\r\n");
}

TEST_F(MessageHistoryDlgTest, EmptyHistorySavesNoFile)
{
    CMessageHistoryDlg dlg(history, "nobody");
    EXPECT_FALSE(dlg.SaveButton()->isEnabled());
    const QString path = home.Path() + "/empty.txt";
    // SaveTo has to check for content before it opens the file, since opening for writing would
    // already create an empty one.
    EXPECT_FALSE(dlg.SaveTo(path));
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
