#pragma once

// The conference commands of the whole-program driver: what a user does with a conference, each
// through the real widgets (the contact panel's conference button, the invite picker, the question
// box, the conference window's invite and close buttons, the whisper choice and the input box), and
// what the window shows read back from it. Every command answers one line: "ok ..." or "err ...".
//
//   confselect ID         clicks the contact's row in the contact panel
//   confbutton            clicks the contact panel's conference button
//   confinvite            clicks the conference window's invite button
//   confpick ID           picks ID in the open invite picker and presses OK
//   confanswer ok|cancel  clicks a button of the conference question box
//   confsend TO TEXT      chooses TO ("ALL" or an ID) as the whisper target, types TEXT, presses Enter
//   confview              the conversation view's text
//   confmembers           the IDs of the grid's rows, the user first
//   conflock              the invite lock: state, inviting and invited ID
//   conftalk              the IDs whose rows show the talking picture
//   confgrab PATH         saves a picture of the window
//   confclose             clicks the window's close button

#include "app/CConferenceHost.h"
#include "app/CConferenceWindow.h"
#include "app/CMessengerDlg.h"
#include "app/CSessionControl.h"
#include "contacts/CBuddyPanelDlg.h"
#include "contacts/CGroupListCtrl.h"
#include "contacts/CInviteDlg.h"
#include "conversations/CChatView.h"
#include "conversations/CConferenceDlg.h"
#include "conversations/CNoticeDlg.h"
#include "tests/e2e/LineEscape.h"
#include "tests/e2e/MouseClick.h"
#include "ui/CHoverButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace e2e {

class ConferenceDriver
{
public:
    explicit ConferenceDriver(CMessengerDlg& messenger) : m_messenger(messenger) {}

    // The answer to a conference command, or a null string when the line is none.
    QString Run(const QString& line)
    {
        const QString command = line.section(' ', 0, 0);
        const QString arg = line.section(' ', 1, 1);
        if (command == "confbutton")
            return ClickPanelButton();
        if (command == "confselect")
            return SelectContact(arg);
        if (command == "confanswer")
            return AnswerQuestion(arg);
        if (command == "confpick")
            return Pick(arg);
        if (!command.startsWith("conf"))
            return {};
        CConferenceDlg* dlg = Dialog();
        if (!dlg)
            return QStringLiteral("err no conference");
        if (command == "confinvite")
            return Click(dlg->Button(CConferenceDlg::kInvite));
        if (command == "confclose")
            return Click(dlg->Button(CConferenceDlg::kClose));
        if (command == "confsend")
            return Send(*dlg, arg, UnescapeLine(line.section(' ', 2)));
        if (command == "confview")
            return QStringLiteral("ok ") + EscapeLine(dlg->ChatView()->toPlainText());
        if (command == "confmembers")
            return QStringLiteral("ok ") + Rows(*dlg, false).join(',');
        if (command == "conftalk")
            return QStringLiteral("ok ") + Rows(*dlg, true).join(',');
        if (command == "conflock")
            return QStringLiteral("ok %1 %2 %3")
                .arg(dlg->InviteLockState())
                .arg(QString::fromStdString(dlg->InvitingID()), QString::fromStdString(dlg->InvitedID()));
        if (command == "confgrab") {
            QApplication::processEvents();
            return dlg->grab().save(line.section(' ', 1)) ? QStringLiteral("ok")
                                                          : QStringLiteral("err not saved");
        }
        return QStringLiteral("err unknown command");
    }

private:
    CConferenceDlg* Dialog() const
    {
        CSessionControl* sessions = m_messenger.Sessions();
        const auto* window =
            sessions ? dynamic_cast<CConferenceWindow*>(sessions->Conference().Window()) : nullptr;
        return window ? window->Dialog() : nullptr;
    }

    // A left click in the middle of a widget, as the mouse gives it.
    static QString Click(QWidget* widget, QPoint at = {-1, -1})
    {
        if (!widget || !widget->isVisible() || !widget->isEnabled())
            return QStringLiteral("err button not usable");
        LeftClick(widget, at);
        return QStringLiteral("ok");
    }

    QString ClickPanelButton()
    {
        const auto* panel = qobject_cast<CBuddyPanelDlg*>(m_messenger.BuddyPanel());
        return panel ? Click(panel->ToolButton(1002)) : QStringLiteral("err no contact panel");
    }

    QString SelectContact(const QString& id)
    {
        const auto* panel = qobject_cast<CBuddyPanelDlg*>(m_messenger.BuddyPanel());
        CGroupListCtrl* view = panel ? panel->GroupList() : nullptr;
        CTreeListNode* node = view ? view->FindBuddyNode(id.toStdString()) : nullptr;
        if (!node)
            return QStringLiteral("err no contact %1").arg(id);
        return Click(view->viewport(), view->visualRect(view->Model()->IndexOf(node)).center());
    }

    template <class T> static T* ShownTopLevel()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<T*>(w); found && found->isVisible())
                return found;
        }
        return nullptr;
    }

    static QString AnswerQuestion(const QString& answer)
    {
        auto* box = ShownTopLevel<CNoticeDlg>();
        if (!box)
            return QStringLiteral("err no question");
        const QString text = answer == "ok" ? QStringLiteral("OK") : QStringLiteral("Cancel");
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            if (button->text() == text)
                return Click(button);
        }
        return QStringLiteral("err no button");
    }

    QString Pick(const QString& id)
    {
        CConferenceDlg* dlg = Dialog();
        CInviteDlg* picker = dlg ? dlg->InviteDlg() : nullptr;
        if (!picker || !picker->isVisible())
            return QStringLiteral("err no picker");
        const QList<QTreeWidgetItem*> rows = picker->List()->findItems(id, Qt::MatchExactly, 0);
        if (rows.isEmpty())
            return QStringLiteral("err not in the picker");
        picker->List()->clearSelection();
        rows.first()->setSelected(true);
        picker->OnOK();
        return QStringLiteral("ok");
    }

    static QString Send(CConferenceDlg& dlg, const QString& to, const QString& text)
    {
        QComboBox* whisper = dlg.WhisperCombo();
        const int index = whisper->findText(to, Qt::MatchExactly);
        if (index < 0)
            return QStringLiteral("err no whisper target %1").arg(to);
        whisper->setCurrentIndex(index);
        emit whisper->activated(index);
        CChatView* input = dlg.InputBox();
        input->setFocus();
        input->setPlainText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(input, &enter);
        return QStringLiteral("ok");
    }

    // The IDs of the grid's rows, or of the rows that show the talking picture.
    static QStringList Rows(const CConferenceDlg& dlg, bool talkingOnly)
    {
        QStringList ids;
        for (int row = 1; row <= dlg.Grid()->rowCount(); ++row) {
            const QTableWidgetItem* id = dlg.Grid()->item(row - 1, CConferenceDlg::kIDColumn);
            if (id && (!talkingOnly || dlg.VoicePicture(row) == CConferenceDlg::kTalkingBitmap))
                ids << id->text();
        }
        return ids;
    }

    CMessengerDlg& m_messenger;
};

} // namespace e2e
