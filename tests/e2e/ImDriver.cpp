// A whole messenger for the whole-program chat tests: the program's own main window, server links and
// IM windows, started like the program (ID and password on the command line), with a line protocol on
// standard input that plays the user's part: open a window, pick a font, type and send a text, invite a
// member, send a group message, and read back what a window shows. Every command gets one answer line
// on standard output: "ok ..." or "err ...". Texts are UTF-8; a line break inside a text is written "\n".
#include "app/CCapabilityProbe.h"
#include "app/CCssSenders.h"
#include "app/CEbsLauncher.h"
#include "app/CLogInDlg.h"
#include "app/CMessengerDlg.h"
#include "app/CPasswordStore.h"
#include "app/CQtTranslation.h"
#include "app/CServerLinks.h"
#include "app/CSessionControl.h"
#include "common/CClientInfo.h"
#include "common/Cp949.h"
#include "contacts/CBuddyListCtrl.h"
#include "contacts/CBuddyPanelDlg.h"
#include "contacts/CGroupListCtrl.h"
#include "contacts/CInviteDlg.h"
#include "conversations/CAudioChatDlg.h"
#include "conversations/CChatView.h"
#include "conversations/CChattingDlg.h"
#include "conversations/CChattingDlgList.h"
#include "conversations/CFileTransferDlg.h"
#include "conversations/CGroupMsgDlg.h"
#include "conversations/CGroupMsgDlgList.h"
#include "conversations/CVideoChatDlg.h"
#include "net/CSSInstantMsg.h"
#include "tests/app/ForwardingHandlers.h"
#include "tests/e2e/ConferenceDriver.h"
#include "tests/e2e/LineEscape.h"
#include "tests/e2e/MenuCommands.h"
#include "ui/CHoverButton.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Hosts a complete messenger in this process and lets a test script steer it through standard
// input. main builds the window around an injected link factory and a fixed capability probe,
// starts it, and only then creates the Driver, whose socket notifier delivers input from the Qt
// event loop. Each complete line goes through Run, which tries the conference commands first, then
// its own commands, then the menu commands, and last those that need a chat window named by its
// conference ID. The InstantWatch sits between the network core and the session control, so font,
// echo and round-trip commands read what really arrived. Some commands run a nested event loop, so
// a caller should read one answer before sending the next line.
class AudioOnly final : public ICapabilityProbe
{
public:
    // Reports both capabilities as present whatever the machine has, so a run does not depend on
    // attached hardware.
    std::uint32_t Probe() override { return kAudio | kVideo; }
};

// The session messages on their way to the session control: keeps the font of the last instant message
// that arrived, and answers "pong" to each when asked to.
class InstantWatch : public ForwardingSessions
{
public:
    // The base class forwards to the same object that m_sessions refers to; the extra reference
    // gives Echo access to the window list. The session control must outlive the watch.
    InstantWatch(CSessionControl& sessions) : ForwardingSessions(sessions), m_sessions(sessions) {}

    void OnCSSInstant(const CSSInstantMsg& m) override
    {
        // Font and count are stored before the message is forwarded, so they already describe it
        // while the real handler runs. The echo comes after forwarding, because it looks the
        // window up by conference ID and must see the state the handler leaves behind.
        lastFont = m.GetFont();
        ++instants;
        ForwardingSessions::OnCSSInstant(m);
        if (echo)
            Echo(m.GetConfID());
    }

    CFontInfo lastFont;
    // Only ever grows. PingPong compares it with an earlier reading to notice that a message came
    // in.
    int instants = 0;
    bool echo = false;

private:
    // Sends "pong" back through the window the message arrived in.
    void Echo(std::uint32_t confID)
    {
        // The lookup may give no window, or one of another class; the cast turns both into null
        // and no pong is sent.
        auto* window = dynamic_cast<CChattingDlg*>(m_sessions.ChattingDlgList().FindByConfID(confID));
        if (!window)
            return;
        // Goes through the input box like typed text, so a draft standing there is replaced.
        window->InputBox()->setPlainText(QStringLiteral("pong"));
        window->SendText();
    }

    CSessionControl& m_sessions;
};

// The program's main window with the watch on its session messages.
class DrivenMessenger : public CMessengerDlg
{
public:
    // The base class is constructed before the member, so Sessions() can already be asked here.
    // The result is dereferenced at once: the base constructor has to have created the session
    // control.
    DrivenMessenger(const QStringList& argv, Services services)
        : CMessengerDlg(argv, std::move(services)), watch(*Sessions())
    {
        // Puts the watch in front as the core's handler. Without this line messages would bypass
        // it, the counter would stay at 0 and pingpong would time out.
        Core().SetSessionHandler(&watch);
    }

    InstantWatch watch;
};

using e2e::EscapeLine;
using e2e::UnescapeLine;

class Driver : public QObject
{
public:
    // The notifier only fires while an event loop runs, so nothing is read before main reaches
    // exec or a nested loop starts.
    explicit Driver(DrivenMessenger& messenger)
        : m_messenger(messenger), m_stdin(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&m_stdin, &QSocketNotifier::activated, this, &Driver::OnInput);
    }

private:
    // Reads what is available, at most 4096 bytes per call, and runs the complete lines in it. One
    // call may bring half a line or several lines.
    void OnInput()
    {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // End of input or a read error ends the program, so the driver does not outlive the script
        // that feeds it. An unfinished last line is dropped.
        if (n <= 0) {
            QApplication::quit();
            return;
        }
        m_pending.append(buffer, static_cast<int>(n));
        int end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            // Decoding waits for the whole line, since a read can end in the middle of a
            // multi-byte UTF-8 character. The line feed is an ASCII byte and never occurs inside
            // such a character.
            const QString line = QString::fromUtf8(m_pending.left(end));
            // The line leaves the buffer before it runs. Commands such as pingpong process events,
            // which can enter OnInput again, and the same line must not be found a second time.
            m_pending.remove(0, end + 1);
            Answer(Run(line));
        }
    }

    // The prefix marks answers among whatever else is printed on standard output. std::endl
    // flushes, without which a reader at the other end of a pipe could wait for an answer still
    // held in the buffer.
    static void Answer(const QString& reply) { std::cout << "=> " << reply.toStdString() << std::endl; }

    CSessionControl* Sessions() const { return m_messenger.Sessions(); }

    // Finds a chat window by the conference ID written in decimal. Text that is no number converts
    // to 0 and is looked up as ID 0. Null means no session control, no such window, or a window of
    // another class.
    CChattingDlg* Window(const QString& confText) const
    {
        if (!Sessions())
            return nullptr;
        const auto conf = static_cast<std::uint32_t>(confText.toULongLong());
        return dynamic_cast<CChattingDlg*>(Sessions()->ChattingDlgList().FindByConfID(conf));
    }

    // Finds the command's branch; the order of the groups matters, because the first one that
    // claims a line answers it.
    QString Run(const QString& line)
    {
        // section splits at single spaces, and a call without an end index keeps the rest of the
        // line with its spaces. For "send 12 hello big world", arg1 is "12" and rest2 is "hello
        // big world".
        const QString command = line.section(' ', 0, 0);
        const QString arg1 = line.section(' ', 1, 1);
        const QString rest1 = line.section(' ', 1);
        const QString rest2 = line.section(' ', 2);
        // A null string means the line is no conference command, which differs from an empty
        // answer. Words that begin with "conf" always get an answer there, if only an error, so a
        // command with that beginning added below would never be reached.
        if (const QString conference = e2e::ConferenceDriver(m_messenger).Run(line); !conference.isNull())
            return conference;
        if (command == "status")
            return QStringLiteral("ok %1").arg(m_messenger.MyStatus());
        if (command == "contact")
            return ContactStatus(arg1);
        if (command == "input") {
            // The user touches the keyboard over the main window.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
            QCoreApplication::sendEvent(&m_messenger, &press);
            QCoreApplication::sendEvent(&m_messenger, &release);
            return QStringLiteral("ok");
        }
        if (command == "open")
            return Open(arg1);
        if (command == "dblclick")
            return DoubleClickContact(arg1);
        if (command == "windows")
            return Windows();
        if (command == "quit") {
            // EndProgram is put off to the next turn of the event loop, so the "ok" is written
            // before the program starts to shut down.
            QTimer::singleShot(0, &m_messenger, [this] { m_messenger.EndProgram(); });
            return QStringLiteral("ok");
        }
        if (command == "grabmain")
            return Grab(&m_messenger, rest1);
        // The login dialog exists only for part of the run; a null pointer is answered as being
        // logged in.
        if (command == "loginstatus")
            return m_messenger.LogInDlg() ? QStringLiteral("ok ") + m_messenger.LogInDlg()->StatusText()
                                          : QStringLiteral("err logged in");
        if (command == "grabtop")
            return GrabTop(arg1, rest2);
        if (command == "echo") {
            // Any word other than "on" switches the echo off.
            m_messenger.watch.echo = arg1 == "on";
            return QStringLiteral("ok");
        }
        if (command == "groupmsg")
            return GroupMessage(arg1, UnescapeLine(rest2));
        if (command == "browser") {
            CEbsLauncher& browser = Sessions()->EbsLauncher();
            return QStringLiteral("ok %1 %2")
                .arg(browser.IsRunning() ? 1 : 0)
                .arg(browser.IsLinked() ? 1 : 0);
        }
        if (command == "voicepanel")
            return VoicePanel(line.section(' ', 1, 1), line.section(' ', 2));
        if (command == "videopanel")
            return VideoPanel(line.section(' ', 1, 1), line.section(' ', 2));
        // Answers the number of instant messages so far, then the size and face name of the last
        // one's font. The face name is stored as CP949 bytes and is converted for the UTF-8
        // answer. With a count of 0 the font is just the default-constructed one.
        if (command == "lastfont")
            return QStringLiteral("ok %1 %2 %3")
                .arg(m_messenger.watch.instants)
                .arg(m_messenger.watch.lastFont.m_nSize)
                .arg(cp949::ToQString(m_messenger.watch.lastFont.GetFaceName()));
        // The menu commands report through this flag whether the line was theirs; their answer
        // counts only when it is set.
        bool handled = false;
        const QString menuAnswer = e2e::RunMenuCommand(m_messenger, line, handled);
        if (handled)
            return menuAnswer;
        // From here on the first argument is a conference ID. A misspelt command therefore gets
        // "err no window" unless its argument happens to name an open window.
        CChattingDlg* window = Window(arg1);
        if (!window)
            return QStringLiteral("err no window %1").arg(arg1);
        if (command == "font")
            return Font(*window, line.section(' ', 2, 2).toInt(), line.section(' ', 3, 3).toInt());
        if (command == "send") {
            // Fills the box in one step and calls the send method directly, so neither key
            // handling nor the send button is exercised; "type" and "click" do that.
            window->InputBox()->setPlainText(UnescapeLine(rest2));
            window->SendText();
            return QStringLiteral("ok");
        }
        if (command == "type") {
            // The user types the text and presses Enter.
            window->activateWindow();
            // Keys go to the input box itself, and the closing Return is what sends, so this path
            // covers the box's own key handling.
            window->InputBox()->setFocus();
            TypeText(window->InputBox(), UnescapeLine(rest2));
            QTest::keyClick(window->InputBox(), Qt::Key_Return);
            return QStringLiteral("ok");
        }
        if (command == "keys") {
            // The user types the text without sending it (the send button may follow).
            window->InputBox()->setFocus();
            TypeText(window->InputBox(), UnescapeLine(rest2));
            return QStringLiteral("ok");
        }
        if (command == "view")
            return QStringLiteral("ok ") + EscapeLine(window->ChatView()->toPlainText());
        if (command == "pingpong")
            return PingPong(*window, line.section(' ', 2, 2).toInt());
        if (command == "members")
            return QStringLiteral("ok ") + Members(*window);
        if (command == "invite")
            return Invite(*window, line.section(' ', 2, 2));
        if (command == "grab")
            return window->grab().save(rest2) ? QStringLiteral("ok") : QStringLiteral("err not saved");
        if (command == "close") {
            window->close();
            return QStringLiteral("ok");
        }
        if (command == "click")
            return ClickButton(*window, line.section(' ', 2, 2), line.section(' ', 3));
        if (command == "word")
            return ClickWord(*window, line.section(' ', 2, 2).toUInt(), line.section(' ', 3, 3));
        // The paths are separated by spaces, so a path that contains one arrives as two.
        if (command == "drop")
            return Drop(*window, line.section(' ', 2).split(' ', Qt::SkipEmptyParts));
        if (command == "media")
            return Media(*window);
        if (command == "transfers")
            return Transfers(*window);
        if (command == "grabtransfer") {
            // Looks at the first transfer in the window's list only; so does canceltransfer.
            const auto& items = window->FileTransferDlgs().Items();
            if (items.empty())
                return QStringLiteral("err no transfer");
            return items.front()->grab().save(rest2) ? QStringLiteral("ok") : QStringLiteral("err not saved");
        }
        if (command == "canceltransfer") {
            const auto& items = window->FileTransferDlgs().Items();
            if (items.empty())
                return QStringLiteral("err no transfer");
            // The user's Esc on the transfer window.
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(items.front().get(), &esc);
            return QStringLiteral("ok");
        }
        (void)rest1;
        return QStringLiteral("err unknown command");
    }

    // A left click in the middle of a widget, as the mouse gives it.
    static void Click(QWidget* widget, QPoint at = {-1, -1}) { e2e::LeftClick(widget, at); }

    // Clicks a media button of the window (voice, video, file, ebs). A file button opens the file
    // dialog, which gets the path typed in and accepted once it shows.
    QString ClickButton(CChattingDlg& window, const QString& name, const QString& path)
    {
        const std::map<QString, CChattingDlg::ControlId> buttons = {{"send", CChattingDlg::kSend},
                                                                    {"voice", CChattingDlg::kVoice},
                                                                    {"video", CChattingDlg::kVideo},
                                                                    {"file", CChattingDlg::kFile},
                                                                    {"ebs", CChattingDlg::kEBS}};
        const auto it = buttons.find(name);
        if (it == buttons.end())
            return QStringLiteral("err no button %1").arg(name);
        CHoverButton* button = window.Button(it->second);
        // A user could not press a hidden or disabled button, so this is an error and not a click
        // without effect.
        if (!button || !button->isEnabled() || !button->isVisible())
            return QStringLiteral("err button not usable");
        if (!path.isEmpty()) {
            // The timer is set before the click because the click may open a modal dialog and not
            // return until it closes; the nested event loop then fires the timer. It fires once,
            // after 200 ms, so a dialog not visible by then gets no path. The path is captured by
            // value since this method may have returned already.
            QTimer::singleShot(200, this, [path] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    auto* dialog = qobject_cast<QFileDialog*>(w);
                    if (!dialog || !dialog->isVisible())
                        continue;
                    if (auto* edit = dialog->findChild<QLineEdit*>()) {
                        edit->setText(path);
                        // Return in the name field accepts the dialog as it would for a user,
                        // which also ends a modal loop.
                        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                        QCoreApplication::sendEvent(edit, &enter);
                    }
                }
            });
        }
        Click(button);
        return QStringLiteral("ok");
    }

    // Clicks the word (수락, 거절 or 취소) of the newest notice of that link kind.
    QString ClickWord(CChattingDlg& window, std::uint32_t kind, const QString& word)
    {
        const std::map<QString, int> actions = {
            {QStringLiteral("수락"), 0}, {QStringLiteral("거절"), 1}, {QStringLiteral("취소"), 2}};
        if (!actions.count(word))
            return QStringLiteral("err no such word");
        CChatView* view = window.ChatView();
        QTextDocument* document = view->document();
        int found = -1;
        // Walks the whole document and keeps overwriting the match, so the last one in text order
        // wins; that is the newest as long as notices are appended at the end.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QString href = fragment.charFormat().anchorHref();
                if (!href.startsWith(QStringLiteral("talvora-link:")) || fragment.text() != word)
                    continue;
                // The link's number stands between the colon and the slash: from an address ending
                // in ":7/0", the first section gives "7/0", the second "7". The number leads to
                // the stored link, whose kind tells a voice notice, say, from another with the
                // same word.
                const CLinkInfo* link = view->FindLink(href.section(':', 1).section('/', 0, 0).toUInt());
                // One past the start puts the cursor between the word's two syllables. For a word
                // at position 40 that is 41; at 40 the cursor would stand on the word's edge,
                // where a click could miss the link.
                if (link && link->kind == kind)
                    found = fragment.position() + 1;
            }
        }
        if (found < 0)
            return QStringLiteral("err no word");
        QTextCursor cursor(document);
        cursor.setPosition(found);
        view->setTextCursor(cursor);
        // Has to come before cursorRect, which answers in viewport coordinates that change with
        // scrolling. An older notice would otherwise be clicked outside the visible area.
        view->ensureCursorVisible();
        Click(view->viewport(), view->cursorRect(cursor).center());
        return QStringLiteral("ok");
    }

    // Drops files on the window's conversation view, as a file manager does.
    QString Drop(CChattingDlg& window, const QStringList& paths)
    {
        // Both events carry only a pointer to this object. sendEvent handles them before it
        // returns, so a local variable lives long enough.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        // A scroll area gets its mouse and drag events through the viewport, not through the view
        // itself.
        QWidget* target = window.ChatView()->viewport();
        const QPointF at = target->rect().center();
        // The enter event precedes the drop as in a real drag. The answer is "ok" whether or not
        // the view accepts the files; "transfers" shows the effect.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        return QStringLiteral("ok");
    }

    // "audio video ebs": the window's media state (1 or 0 each) and whether it owns each panel.
    QString Media(CChattingDlg& window)
    {
        CSessionControl* s = Sessions();
        // In order: audio on, audio panel owned, video panel owned, EBS on. "ok 1 1 0 0" is a
        // window with voice running and its panel, without video or EBS.
        return QStringLiteral("ok %1 %2 %3 %4")
            .arg(window.IsAudioOn() ? 1 : 0)
            .arg(s->OwnsAudioChat(window, 0) ? 1 : 0)
            .arg(s->OwnsVideoChat(window, 0) ? 1 : 0)
            .arg(window.IsEBSOn() ? 1 : 0);
    }

    // One entry per transfer window: "key:ended:bytes:name", and the received paths.
    static QString Transfers(CChattingDlg& window)
    {
        QStringList entries;
        for (const auto& dlg : window.FileTransferDlgs().Items()) {
            // For example "3:0:2048:a.txt" is transfer 3, not ended, with 2048 bytes done. Without
            // transfers the answer is "ok " and nothing after it.
            entries << QStringLiteral("%1:%2:%3:%4")
                           .arg(dlg->Key())
                           .arg(dlg->Transfer().IsEnded() ? 1 : 0)
                           .arg(dlg->Transfer().BytesDone())
                           .arg(dlg->FileNameText());
        }
        return QStringLiteral("ok ") + entries.join(',');
    }

    // "none", or the voice panel's state and port; "grab PATH" saves its picture, "exit" clicks Exit.
    QString VoicePanel(const QString& what, const QString& path)
    {
        // No session control and no panel are answered alike, as "ok none", so a script can ask at
        // any time.
        CAudioChatDlg* panel = Sessions() ? Sessions()->AudioChatDlg() : nullptr;
        if (!panel)
            return QStringLiteral("ok none");
        // window() climbs to the top-level window the panel belongs to, so the picture includes
        // what surrounds the panel.
        if (what == "grab")
            return panel->window()->grab().save(path) ? QStringLiteral("ok")
                                                      : QStringLiteral("err not saved");
        if (what == "exit") {
            Click(panel->ExitButton());
            return QStringLiteral("ok");
        }
        // Reached for an empty word and for any word not handled above.
        return QStringLiteral("ok %1 %2").arg(panel->State()).arg(panel->AudioPort());
    }

    // "none", or "open sliding w h"; "grab PATH" saves the panel, "peer PATH" the peer's picture,
    // "own PATH" the own camera's, "close" presses the close box.
    QString VideoPanel(const QString& what, const QString& path)
    {
        CVideoChatDlg* panel = Sessions() ? Sessions()->VideoChatDlg() : nullptr;
        if (!panel)
            return QStringLiteral("ok none");
        if (what == "grab")
            return panel->grab().save(path) ? QStringLiteral("ok") : QStringLiteral("err not saved");
        // The image stays null until there is a picture to show; that and a failed save give the
        // same error.
        if (what == "peer")
            return !panel->PeerImage().isNull() && panel->PeerImage().save(path)
                       ? QStringLiteral("ok")
                       : QStringLiteral("err no picture");
        if (what == "own")
            return !panel->Preview()->Image().isNull() && panel->Preview()->Image().save(path)
                       ? QStringLiteral("ok")
                       : QStringLiteral("err no picture");
        if (what == "close") {
            panel->close();
            return QStringLiteral("ok");
        }
        // "ok open 1" while the panel is sliding, "ok open 0" once it rests. Tests that grab the
        // panel can wait for the 0.
        return QStringLiteral("ok open %1").arg(panel->IsSliding() ? 1 : 0);
    }

    // Sends count texts one after the other, each when the answer to the last has come, and answers with
    // the median and the 99th percentile of the round trips in microseconds.
    QString PingPong(CChattingDlg& window, int count)
    {
        std::vector<double> micros;
        QElapsedTimer clock;
        QTimer wake; // the wait below wakes at least this often, to see its generous time-out
        wake.start(100);
        for (int i = 0; i < count; ++i) {
            // Read before sending, so an answer that comes in while SendText still runs is not
            // missed.
            const int before = m_messenger.watch.instants;
            clock.start();
            window.InputBox()->setPlainText(QStringLiteral("ping %1").arg(i));
            window.SendText();
            // Processing events here is what lets the answer in at all; a plain sleep would block
            // the network code. WaitForMoreEvents sleeps until something happens, and the 100 ms
            // timer guarantees that something does, so the 15 second limit is checked even on a
            // silent connection.
            while (m_messenger.watch.instants == before && clock.elapsed() < 15000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (m_messenger.watch.instants == before)
                return QStringLiteral("err no answer to %1").arg(i);
            // Nanoseconds to microseconds. The time covers filling the box, sending, the peer's
            // work and the handling of the answer here.
            micros.push_back(static_cast<double>(clock.nsecsElapsed()) / 1000.0);
        }
        // Happens when count is 0, negative or no number. It also protects the index below, where
        // size() - 1 would wrap around on an empty vector.
        if (micros.empty())
            return QStringLiteral("err nothing sent");
        std::sort(micros.begin(), micros.end());
        // The position is rounded down, without interpolation. With 100 samples the median is
        // index 49 (from 49.5) and the 99th percentile index 98 (from 98.01); with 10 samples they
        // are 4 and 8.
        const auto at = [&](double q) { return micros[static_cast<std::size_t>(q * (micros.size() - 1))]; };
        return QStringLiteral("ok %1 %2").arg(at(0.5), 0, 'f', 1).arg(at(0.99), 0, 'f', 1);
    }

    // Saves a picture of a window for the screenshot tour.
    static QString Grab(QWidget* window, const QString& file)
    {
        // Lets pending layout and paint work finish, so that the picture shows the current state.
        QApplication::processEvents();
        return window->grab().save(file) ? QStringLiteral("ok") : QStringLiteral("err not saved");
    }

    // The first shown top-level window of that class (a popup, a dialog the user opened).
    static QString GrabTop(const QString& className, const QString& file)
    {
        const QByteArray name = className.toLatin1();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // inherits also matches base classes: "QDialog" finds any visible dialog, so a script
            // should give the most derived name it knows.
            if (w->isVisible() && w->inherits(name.constData()))
                return Grab(w, file);
        }
        return QStringLiteral("err no %1 shown").arg(className);
    }

    // A missing panel or an unknown contact gives "ok -1" and not an error, so a script can poll
    // until the contact turns up.
    QString ContactStatus(const QString& id) const
    {
        const auto* panel = qobject_cast<CBuddyPanelDlg*>(m_messenger.BuddyPanel());
        CClientInfo contact;
        if (!panel || !panel->FindBuddy(id.toStdString(), contact))
            return QStringLiteral("ok -1");
        return QStringLiteral("ok %1").arg(contact.m_nStatus);
    }

    // The answer holds the conference ID, which is what the window commands expect as their first
    // argument.
    QString Open(const QString& id)
    {
        IChattingWindow* window = Sessions() ? Sessions()->OpenChatWithUser(id.toStdString()) : nullptr;
        if (!window)
            return QStringLiteral("err not opened");
        return QStringLiteral("ok %1").arg(window->GetConfID());
    }

    // Keys for ASCII; the rest as the input method commits it, syllable by syllable, as a Korean
    // keyboard does.
    static void TypeText(QWidget* input, const QString& text)
    {
        for (const QChar c : text) {
            // Printable ASCII goes as key presses. Everything else is committed as text, including
            // a line break (0x0A), which therefore does not act as the Return key and send a
            // half-typed message. "a가" gives one key click and one commit.
            if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
                QTest::keyClick(input, c.toLatin1());
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                QCoreApplication::sendEvent(input, &commit);
            }
        }
    }

    // The user double-clicks the contact's row in the contact list that is shown.
    QString DoubleClickContact(const QString& id)
    {
        auto* panel = qobject_cast<CBuddyPanelDlg*>(m_messenger.BuddyPanel());
        if (!panel)
            return QStringLiteral("err no contact list");
        // The panel has two lists of different classes and shows one at a time. The casts give
        // both branches the common base type, which the conditional operator needs; the node must
        // come from the same list as the view.
        CTreeListCtrl* view = panel->ViewMode() ? static_cast<CTreeListCtrl*>(panel->GroupList())
                                                : static_cast<CTreeListCtrl*>(panel->BuddyList());
        const CTreeListNode* node = panel->ViewMode() ? panel->GroupList()->FindBuddyNode(id.toStdString())
                                                      : panel->BuddyList()->FindBuddyNode(id.toStdString());
        if (!node)
            return QStringLiteral("err no row for %1").arg(id);
        const QModelIndex index = view->Model()->IndexOf(node);
        // Scrolling comes first, because visualRect depends on the scroll position.
        view->scrollTo(index);
        const QRect row = view->visualRect(index);
        // The view gives an invalid rectangle for a row it does not display; its center would be
        // no place to click.
        if (!row.isValid())
            return QStringLiteral("err the row of %1 is not shown").arg(id);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        return QStringLiteral("ok");
    }

    QString Windows() const
    {
        QStringList list;
        if (Sessions()) {
            const CChattingDlgList& windows = Sessions()->ChattingDlgList();
            for (std::size_t i = 0; i < windows.GetCount(); ++i) {
                const IChattingWindow* w = windows.GetAt(i);
                // For example "12:kim,15:lee". The number serves as the argument of the window
                // commands.
                list << QStringLiteral("%1:%2")
                            .arg(w->GetConfID())
                            .arg(QString::fromStdString(w->GetPeerID()));
            }
        }
        return QStringLiteral("ok ") + list.join(',');
    }

    static QString Members(const CChattingDlg& window)
    {
        QStringList ids;
        const CPartyList& parties = window.ConnectedList();
        // GetNext returns the current entry and moves pos on, so the loop needs no step of its own
        // and does not run for an empty list.
        for (auto pos = parties.GetHeadPosition(); pos;)
            ids << QString::fromStdString(parties.GetNext(pos)->GetID());
        return ids.join(',');
    }

    static QString Font(CChattingDlg& window, int faceIndex, int sizeIndex)
    {
        // Indexes outside the lists are refused before anything changes. Missing arguments were
        // converted to 0 and so choose the first entry.
        if (faceIndex < 0 || faceIndex >= window.FaceCombo()->count() || sizeIndex < 0 ||
            sizeIndex >= window.SizeCombo()->count())
            return QStringLiteral("err no such font");
        // As the user picks them from the lists.
        window.FaceCombo()->setCurrentIndex(faceIndex);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user.
        // Without the explicit signal, code connected to it would not notice the new font.
        emit window.FaceCombo()->activated(faceIndex);
        window.SizeCombo()->setCurrentIndex(sizeIndex);
        emit window.SizeCombo()->activated(sizeIndex);
        // Read back from the window rather than from the lists, so the answer shows which font the
        // window really took.
        return QStringLiteral("ok %1 %2")
            .arg(cp949::ToQString(window.GetFontInfo().GetFaceName()))
            .arg(window.GetFontInfo().m_nSize);
    }

    // Opens the invite picker of the window and, once it shows, picks the contact and presses OK.
    QString Invite(CChattingDlg& window, const QString& id)
    {
        // Shared between this method and the timer's function, which may still run after the
        // method has returned; a reference to a local variable would then dangle.
        auto picked = std::make_shared<bool>(false);
        // Set before InviteMore, which has to stay in the picker's own event loop for the pick to
        // happen before the result is read below.
        QTimer::singleShot(100, this, [id, picked] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* picker = qobject_cast<CInviteDlg*>(w);
                if (!picker || !picker->isVisible())
                    continue;
                const QList<QTreeWidgetItem*> rows = picker->List()->findItems(id, Qt::MatchExactly, 0);
                if (rows.isEmpty()) {
                    // Closes the picker when the contact is not in it; otherwise it would stay
                    // open and InviteMore would not come back.
                    picker->reject();
                    continue;
                }
                rows.first()->setSelected(true);
                *picked = true;
                picker->OnOK();
            }
        });
        window.InviteMore();
        // Still false if no picker was visible when the timer fired, or if the picker lacked the
        // contact.
        return *picked ? QStringLiteral("ok") : QStringLiteral("err not in the picker");
    }

    QString GroupMessage(const QString& ids, const QString& text)
    {
        if (!Sessions())
            return QStringLiteral("err no session");
        std::vector<CClientInfo> members;
        // IDs are separated by commas, and empty pieces are skipped: "kim,,lee" gives two members.
        // Only the ID of each is filled in.
        for (const QString& id : ids.split(',', Qt::SkipEmptyParts)) {
            CClientInfo member;
            member.SetID(id.toStdString());
            members.push_back(member);
        }
        CGroupMsgDlg* dlg =
            Sessions()->GroupMsgDlgs().Open(Sessions()->Senders(), QStringLiteral("친구"), members);
        // Open may refuse and return null; the text is set only on a dialog that exists.
        if (!dlg)
            return QStringLiteral("err no window");
        dlg->TextEdit()->setPlainText(text);
        dlg->OnOK();
        return QStringLiteral("ok");
    }

    // Not owned. main declares the messenger before the driver, so the driver is destroyed first.
    DrivenMessenger& m_messenger;
    QSocketNotifier m_stdin;
    // Bytes read but not yet ended by a line feed; kept between calls of OnInput.
    QByteArray m_pending;
};

} // namespace

int main(int argc, char** argv)
{
    // A write to a connection or pipe the other side has closed then fails with an error, where
    // the default action of the signal would end the process.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    // Tests open and close windows freely, and closing the last one must not end the run. The
    // event loop is left through the quit command or the end of input.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallQtTranslation(app);

    CMessengerDlg::Services services;
    services.links = CreateNetLinkFactory();
    services.probe = std::make_shared<AudioOnly>();
    DrivenMessenger messenger(QApplication::arguments(), std::move(services));
    int exitCode = 0;
    // On failure the start sets the exit code and the process ends without the ready line, so a
    // script must be prepared to see the output close.
    if (!messenger.OnInitDialog(exitCode))
        return exitCode;
    messenger.show();
    // Created only after a successful start. Lines written earlier wait in the pipe and are read
    // once the event loop runs.
    Driver driver(messenger);
    // Tells the script that commands are now taken; it belongs to no command and has to be read
    // before the first answer.
    std::cout << "=> ok driver" << std::endl;
    return QApplication::exec();
}
