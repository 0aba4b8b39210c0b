/*
 * Drives the chat view through its public calls and through real mouse, drop and paint events,
 * then reads the result back from its text document, its signals or the screen. Notices carry
 * action words that become links under a key and a kind, while chat lines carry the sender's font
 * and web addresses. Most checks find a word in the plain text and look at the character format
 * there, so positions in the text and in the document have to agree. Tests that need an untouched
 * document make a view of their own instead of using the fixture's.
 */
#include "conversations/CChatView.h"
#include "conversations/FontFormat.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// The words a notice can offer as actions. They must be spelled as the view itself looks for them,
// since the tests find the links by searching the text.
const QString kAccept = QString::fromUtf8("수락");
const QString kReject = QString::fromUtf8("거절");
const QString kCancel = QString::fromUtf8("취소");

// Holds a view with a fixed size and an opener that only notes the address, so no test starts a
// browser.
class ChatViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.Init(true, false);
        view.resize(420, 320);
        view.SetUrlOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    // Format of the character at pos.
    QTextCharFormat FormatAt(int pos) const
    {
        // A cursor's charFormat is that of the character before it, so the cursor goes one past
        // pos.
        QTextCursor c(view.document());
        c.setPosition(pos + 1);
        return c.charFormat();
    }
    // Position of the n-th occurrence of word in the view's text.
    int Find(const QString& word, int n = 0) const
    {
        const QString text = view.document()->toPlainText();
        // Starting at -1 makes the first search begin at 0. A word that occurs too seldom gives -1
        // only if the last search is the one that fails; after an earlier failure the search
        // begins again at the front.
        qsizetype at = -1;
        for (int i = 0; i <= n; ++i) {
            at = text.indexOf(word, at + 1);
        }
        return static_cast<int>(at);
    }
    void ClickAt(int pos)
    {
        // Cursor rectangles and mouse events need a window that has been laid out, so the view is
        // shown at the first click.
        if (!view.isVisible()) {
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        }
        QTextCursor c(view.document());
        c.setPosition(pos + 1);
        // The cursor stands at the right edge of the character, so a point three pixels to its
        // left lies on the character itself.
        const QRect r = view.cursorRect(c);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(r.left() - 3, r.center().y()));
    }

    CChatView view;
    QList<QUrl> opened;
};

TEST_F(ChatViewTest, NoticeWordsBecomeOneLinkAndReportTheirAction)
{
    QSignalSpy clicks(&view, &CChatView::UMLinkClick);
    view.AddNotice(
        QString::fromUtf8("kim님이 음성 채팅에 초대 하려고 합니다. 초대를 수락 또는 거절 하시겠습니까?"), 77,
        2, 0);
    // A link is found by key and kind together: the same key with kind 1 is not there.
    ASSERT_TRUE(view.HasLink(77, 2));
    EXPECT_FALSE(view.HasLink(77, 1));
    const CLinkInfo* link = view.FindLink(77);
    EXPECT_TRUE(link->words[CLinkInfo::kAccept].present);
    EXPECT_TRUE(link->words[CLinkInfo::kReject].present);
    EXPECT_FALSE(link->words[CLinkInfo::kCancel].present);
    // The start of a word is a position in the document, so it includes the icon and the blank
    // before the notice text.
    EXPECT_EQ(link->words[CLinkInfo::kReject].start, Find(kReject));
    EXPECT_EQ(FormatAt(Find(kReject)).foreground().color(), QColor(0, 0, 255));

    ClickAt(Find(kReject));
    // The signal carries the index of the clicked word first and then the whole link, from which
    // the host gets key and kind.
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), CLinkInfo::kReject);
    const auto reported = clicks[0][1].value<CLinkInfo>();
    EXPECT_EQ(reported.key, 77u);
    EXPECT_EQ(reported.kind, 2u);
}

TEST_F(ChatViewTest, NoticeLayoutIsIconTextAndSeparator)
{
    view.AddNotice(QString::fromUtf8("수락 거절 취소"), 5, 0, 1);
    // The icon counts as one character, the object replacement character, and the separator is a
    // line of 30 dashes.
    EXPECT_EQ(view.document()->toPlainText(), QString(QChar::ObjectReplacementCharacter) +
                                                  QString::fromUtf8(" 수락 거절 취소\n") + QString(30, '-') +
                                                  "\n");
    // Kind 0: the words stay plain notice text.
    EXPECT_FALSE(view.HasLink(5, 0));
    EXPECT_FALSE(FormatAt(Find(kAccept)).isAnchor());
    EXPECT_EQ(FormatAt(Find(kAccept)).foreground().color(), fontformat::ToColor(CChatView::kNoticeColor));
}

TEST_F(ChatViewTest, ReplacedLinkStaysBlueButNoLongerReacts)
{
    QSignalSpy clicks(&view, &CChatView::UMLinkClick);
    view.AddNotice(QString::fromUtf8("첫 초대를 취소할 수 있습니다."), 9, 1, 0);
    // Same key and kind as the first notice, so this one takes over the link. The earlier word
    // keeps its colour but loses its anchor, and a click there must emit nothing.
    view.AddNotice(QString::fromUtf8("둘째 초대를 취소할 수 있습니다."), 9, 1, 0);
    const int first = Find(kCancel, 0);
    EXPECT_EQ(FormatAt(first).foreground().color(), QColor(0, 0, 255));
    EXPECT_FALSE(FormatAt(first).isAnchor());
    ClickAt(first);
    EXPECT_EQ(clicks.size(), 0);
    ClickAt(Find(kCancel, 1));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), CLinkInfo::kCancel);
}

TEST_F(ChatViewTest, WordsInAPeersNameAreNotClickableWhenTheNameIsSkipped)
{
    // The name itself begins with the word for cancel. Searching from 0 finds it there; searching
    // from 3, the length of the name, finds the one at index 18 of the notice text.
    const QString name = QString::fromUtf8("취소왕");
    const QString text = name + QString::fromUtf8("님을 초대했습니다. 초대를 취소할 수 있습니다.");
    struct Case
    {
        int wordsFrom;
        int occurrence; // which "취소" becomes the link
    } const cases[] = {{0, 0}, {static_cast<int>(name.size()), 1}};
    for (const Case& c : cases) {
        CChatView fresh;
        fresh.Init(true, true);
        fresh.AddNotice(text, 1, 1, 0, c.wordsFrom);
        const QString plain = fresh.document()->toPlainText();
        // Searched in the finished document and not in the notice text, because the reported start
        // includes what the view puts in front.
        const qsizetype expected = plain.indexOf(kCancel, c.occurrence == 0 ? 0 : plain.indexOf(kCancel) + 1);
        ASSERT_NE(fresh.FindLink(1), nullptr);
        EXPECT_EQ(fresh.FindLink(1)->words[CLinkInfo::kCancel].start, expected) << c.wordsFrom;
    }
}

TEST_F(ChatViewTest, RemoveLinkTurnsTheWordsIntoPlainNoticeText)
{
    view.AddNotice(QString::fromUtf8("수락 또는 거절"), 3, 4, 0);
    view.RemoveLink(3, 1); // another kind: nothing happens
    ASSERT_TRUE(view.HasLink(3, 4));
    view.RemoveLink(3, 4);
    EXPECT_FALSE(view.HasLink(3, 4));
    // Anchor, underline and colour all have to go back, or the word would still look like a link
    // or react like one.
    for (const QString& word : {kAccept, kReject}) {
        EXPECT_FALSE(FormatAt(Find(word)).isAnchor());
        EXPECT_FALSE(FormatAt(Find(word)).fontUnderline());
        EXPECT_EQ(FormatAt(Find(word)).foreground().color(), fontformat::ToColor(CChatView::kNoticeColor));
    }
    view.RemoveLink(42, 1); // unknown key: nothing happens
}

TEST_F(ChatViewTest, ChatLinesArePlainTextAndTheFontStartsAtTheText)
{
    CFontInfo font;
    font.m_dwEffects = CFontInfo::kEffectsBase | CFontInfo::kItalic;
    font.m_nSize = 14;
    // Red is in the lowest byte, so 0x0000FF becomes QColor(255, 0, 0).
    font.m_crColor = 0x0000FF; // red
    // Name and text both contain markup and an entity, which have to appear as typed. The last
    // argument chooses between the normal label and the whisper label.
    view.AddLine("<b>kim</b>", "<i>hello</i> &amp;", font, true);
    view.AddLine(QString::fromUtf8("이순신"), "psst", font, false);
    EXPECT_EQ(
        view.document()->toPlainText(),
        QString::fromUtf8("<b>kim</b> 님의 말씀:\n <i>hello</i> &amp;\n[이순신 님의 귓속말]:\n psst\n"));

    // The sender's font starts at the blank before the text, in both forms (a Korean name included).
    const std::pair<QString, bool> forms[] = {{QString::fromUtf8("김구"), true},
                                              {QString::fromUtf8("김구"), false}};
    for (const auto& [name, normal] : forms) {
        CChatView fresh;
        fresh.Init(true, true);
        fresh.AddLine(name, "text", font, normal);
        const int textStart = static_cast<int>(fresh.document()->toPlainText().indexOf(" text"));
        QTextCursor c(fresh.document());
        // textStart is the blank and the character before it is the line break. A cursor at
        // textStart - 1 therefore gives the format of the colon that ends the label.
        c.setPosition(textStart - 1);
        EXPECT_FALSE(c.charFormat().fontItalic()) << normal; // the label's ':'
        c.setPosition(textStart + 1);                        // the blank
        EXPECT_TRUE(c.charFormat().fontItalic()) << normal;
        EXPECT_EQ(c.charFormat().fontPointSize(), 14);
        EXPECT_EQ(c.charFormat().foreground().color(), QColor(255, 0, 0));
    }
}

TEST_F(ChatViewTest, NameLineIsInTheViewsFormatNotThePreviousTexts)
{
    CFontInfo loud;
    loud.m_dwEffects = CFontInfo::kEffectsBase | CFontInfo::kBold | CFontInfo::kUnderline;
    loud.m_nSize = 14;
    loud.m_crColor = 0x0000C0; // red
    // The loud line comes first: a name line that took over the format at the end of the document
    // would turn out bold, underlined and red in the second round.
    view.AddLine(QString::fromUtf8("하늘[sky01]"), QString::fromUtf8("빨간 굵은 글씨"), loud, true);
    view.AddLine(QString::fromUtf8("나[me01]"), "plain", CFontInfo(), true);
    for (int n : {0, 1}) {
        const QTextCharFormat name = FormatAt(Find(QString::fromUtf8("님의 말씀:"), n));
        EXPECT_FALSE(name.font().bold()) << n;
        EXPECT_FALSE(name.font().underline()) << n;
        EXPECT_EQ(name.foreground().color(), view.palette().text().color()) << n;
        EXPECT_FALSE(name.isAnchor()) << n;
    }
}

// The last lines keep their shaped glyphs for the paints; older ones give them up, so a long
// conversation does not grow by them.
TEST_F(ChatViewTest, OnlyTheLastLinesKeepTheirGlyphs)
{
    CFontInfo font;
    // Each line fills two blocks, one for the name and one for the text, so this many lines exceed
    // the limit about twice over and the first block must have given up its glyphs.
    for (int i = 0; i < CChatView::kShapedBlocks; ++i) {
        view.AddLine(QStringLiteral("kim[kim01]"), QStringLiteral("line %1").arg(i), font, true);
    }
    view.AddNotice(QStringLiteral("notice"), 0, 0, 0);
    const QTextDocument& doc = *view.document();
    // The last block is the empty one after the final line break, so the one before it is the
    // newest with content.
    EXPECT_TRUE(doc.lastBlock().previous().layout()->cacheEnabled());
    EXPECT_FALSE(doc.firstBlock().layout()->cacheEnabled());
    int keeping = 0;
    for (QTextBlock b = doc.firstBlock(); b.isValid(); b = b.next()) {
        keeping += b.layout()->cacheEnabled() ? 1 : 0;
    }
    // The bound allows one block more than kShapedBlocks.
    EXPECT_LE(keeping, CChatView::kShapedBlocks + 1);
    // Only the cached layout is given up; the oldest text stays in the document.
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("line 0")));
}

// The shown view is repainted part by part as lines come in and it scrolls; what is on the screen
// then is what a full paint gives.
TEST_F(ChatViewTest, PaintedPartByPartTheViewLooksAsPaintedWhole)
{
    // Shown before any line is added, so that the lines are painted as they come in and not all at
    // once at the end.
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    CFontInfo font;
    for (int i = 0; i < 40; ++i) {
        view.AddLine(QStringLiteral("김철수[kim01]"), QStringLiteral("line %1").arg(i), font, true);
        // Notices at 0, 7, 14, 21, 28 and 35 mix icons and separators in with the lines that
        // scroll past.
        if (i % 7 == 0) {
            view.AddNotice(QStringLiteral("알림 %1").arg(i), 0, 0, 0);
        }
        // Lets the view paint after each step. Without it the updates would be merged into one
        // paint and the test would compare two full paints.
        QApplication::processEvents();
    }
    QApplication::processEvents();
    // This picture holds what the partial paints left on the screen, while grab() below renders
    // the whole widget anew. Both are converted to one format so that only the pixels are
    // compared.
    const QImage onScreen =
        view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(onScreen.isNull());
    ASSERT_EQ(onScreen.size(), whole.size());
    EXPECT_TRUE(onScreen == whole);
}

TEST_F(ChatViewTest, PeerFontSizeIsClampedForDisplay)
{
    // The size comes from the peer, so zero, negative or huge values must not reach the display: 1
    // and -5 are raised to the minimum and 100000 is lowered to the maximum.
    const std::pair<int, int> cases[] = {
        {9, 9}, {1, fontformat::kMinPoints}, {100000, fontformat::kMaxPoints}, {-5, fontformat::kMinPoints}};
    for (const auto& [sent, shown] : cases) {
        CFontInfo font;
        font.m_nSize = sent;
        EXPECT_EQ(fontformat::ToCharFormat(font).fontPointSize(), shown);
    }
}

TEST_F(ChatViewTest, OnlyWebAndMailAddressesBecomeLinks)
{
    const std::pair<QString, QString> cases[] = {
        {"see http://a.example/x?y=1.", "http://a.example/x?y=1"},
        {"at www.b.example now", "http://www.b.example"},
        {"HTTPS://c.example", "https://c.example"},
        {"mail mailto:kim@d.example", "mailto:kim@d.example"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"ftp://e.example/f", ""},
        {"http://", ""},
    };
    for (const auto& [text, href] : cases) {
        CChatView fresh;
        fresh.Init(true, true);
        fresh.AddLine("kim", text, CFontInfo(), true);
        // Stays empty if no fragment is an anchor, which is what the refused addresses expect.
        QString found;
        for (QTextBlock b = fresh.document()->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isAnchor()) {
                    found = it.fragment().charFormat().anchorHref();
                }
            }
        }
        EXPECT_EQ(found, href) << text.toStdString();
    }
}

TEST_F(ChatViewTest, ClickedAddressGoesToTheOpener)
{
    view.AddLine("kim", "go to https://a.example/page now", CFontInfo(), true);
    // The click lands inside the address and not at its start, yet the whole address is opened.
    ClickAt(Find("a.example"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("https://a.example/page"));
}

TEST_F(ChatViewTest, DropHandsOverOnlyReadableFiles)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("folder");
    QFile readable(dir.filePath("a.txt"));
    ASSERT_TRUE(readable.open(QIODevice::WriteOnly));
    readable.write("12345");
    readable.close();
    QFile locked(dir.filePath("locked.txt"));
    ASSERT_TRUE(locked.open(QIODevice::WriteOnly));
    locked.close();
    // Without read permission the file exists but cannot be opened for reading. That does not hold
    // back root, so canLock finds out whether the check further down means anything.
    locked.setPermissions(QFileDevice::WriteOwner);
    const bool canLock = !QFile(dir.filePath("locked.txt")).open(QIODevice::ReadOnly); // false as root

    QSignalSpy drops(&view, &CChatView::UMDropFiles);
    // Sends the drag enter and then the drop, as a real drag does. Both go to the viewport, which
    // is where a scroll area receives its drag events.
    const auto drop = [&](const QList<QUrl>& urls) {
        QMimeData mime;
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view.viewport(), &enter);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view.viewport(), &event);
    };
    drop({QUrl::fromLocalFile(dir.filePath("folder")), QUrl::fromLocalFile(dir.filePath("a.txt")),
          QUrl::fromLocalFile(dir.filePath("missing.bin"))});
    // One signal for the whole drop, with the folder and the missing file left out. The good file
    // is still handed over, although others in the same drop were refused.
    ASSERT_EQ(drops.size(), 1);
    const auto files = drops[0][0].value<QList<CSendFileInfo>>();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].m_strFileName, "a.txt");
    EXPECT_EQ(files[0].m_strFullPath, QFileInfo(dir.filePath("a.txt")).absoluteFilePath());
    EXPECT_EQ(files[0].m_dwSize, 5u);
    if (canLock) {
        EXPECT_TRUE(
            CChatView::CollectDroppedFiles({QUrl::fromLocalFile(dir.filePath("locked.txt"))}).isEmpty());
    }

    // With nothing usable left, no signal may come, so the count stays at 1 and a message box
    // appears instead. It has to open without blocking, or the drop would not return to the test.
    drop({QUrl::fromLocalFile(dir.filePath("folder"))});
    EXPECT_EQ(drops.size(), 1);
    const auto* box = view.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QString::fromUtf8("선택된 파일에서 에러가 발생하였습니다."));
}

TEST_F(ChatViewTest, ContextMenuFollowsTheSelection)
{
    // Maps the command number of each menu action to whether it is enabled. An action without data
    // would be listed under 0.
    const auto enabled = [](CChatView& v) {
        QMap<int, bool> state;
        const std::unique_ptr<QMenu> menu = v.CreateContextMenu();
        for (QAction* a : menu->actions()) {
            state[a->data().toInt()] = a->isEnabled();
        }
        return state;
    };
    view.AddLine("kim", "hello", CFontInfo(), true);
    QMap<int, bool> state = enabled(view);
    // QMap returns its keys sorted, so this comparison also relies on kSelectAll having a smaller
    // number than kCopy.
    EXPECT_EQ(state.keys(), (QList<int>{CChatView::kSelectAll, CChatView::kCopy}));
    EXPECT_TRUE(state[CChatView::kSelectAll]);
    EXPECT_FALSE(state[CChatView::kCopy]);
    view.OnCommand(CChatView::kSelectAll);
    state = enabled(view);
    // With everything selected there is nothing more to select, and copying becomes possible.
    EXPECT_FALSE(state[CChatView::kSelectAll]);
    EXPECT_TRUE(state[CChatView::kCopy]);

    CChatView input;
    // False as the first argument gives an input field: it has six commands instead of two, the
    // editing ones among them.
    input.Init(false, true);
    input.setPlainText("typed");
    state = enabled(input);
    EXPECT_EQ(state.size(), 6);
    EXPECT_TRUE(state[CChatView::kUndo]);
    // Text is there but none of it is selected, so there is nothing to cut.
    EXPECT_FALSE(state[CChatView::kCut]);
    input.OnCommand(CChatView::kSelectAll);
    input.OnCommand(CChatView::kClear);
    EXPECT_TRUE(input.toPlainText().isEmpty());
}

} // namespace
