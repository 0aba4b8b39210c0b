/*
 * Carries out one text command per call by finding live widgets and sending them events or
 * triggering their actions. RunMenuCommand splits the line and passes the argument to a helper,
 * which looks either in the main window's contact panel or among the application's pop-up and
 * top-level widgets. Nothing is stored here between calls; the state is what is on screen. So a
 * right click must leave its menu open before "choose" can work, and "typename" needs a name
 * editor already open. Handled commands answer with "ok" or "err" and a reason.
 */
#include "tests/e2e/MenuCommands.h"

#include "app/CMainMenu.h"
#include "app/CMessengerDlg.h"
#include "common/CClientInfo.h"
#include "common/Cp949.h"
#include "contacts/CBuddyPanelDlg.h"
#include "contacts/CBuddyPropertyDlg.h"
#include "contacts/CGroupListCtrl.h"
#include "contacts/CTreeListModel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>

namespace e2e {
namespace {

QString Plain(QString text)
{
    // Removes the mnemonic mark but keeps a written ampersand: "&Open" becomes "Open", and "A &&
    // B" becomes "A & B", because only the second of the pair is followed by something else.
    text.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
    return text.trimmed();
}

// The item of that name or text in the menu or its submenus, opening each menu on the way as the user
// does; a greyed entry cannot be opened or chosen.
QAction* FindItem(QMenu* menu, const QString& key)
{
    // Handlers bound to this signal may fill the menu or grey its entries, so it has to come
    // before the actions are read.
    emit menu->aboutToShow();
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isEnabled())
            continue;
        // An entry with a submenu is searched but never matched itself, so its own title is no
        // valid key. The search goes depth first and the first match wins.
        if (QMenu* sub = action->menu()) {
            if (QAction* found = FindItem(sub, key))
                return found;
        } else if (action->objectName() == key || Plain(action->text()) == key) {
            return action;
        }
    }
    return nullptr;
}

// Whether some menu holds the item greyed (for a clearer answer).
bool HasGreyed(QMenu* menu, const QString& key)
{
    // Sends no aboutToShow, so it sees the menus as the failed FindItem before it left them.
    // Unlike FindItem, it also looks inside greyed submenus.
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            if (HasGreyed(sub, key))
                return true;
        } else if ((action->objectName() == key || Plain(action->text()) == key) && !action->isEnabled()) {
            return true;
        }
    }
    return false;
}

// Null when the main window's panel is missing or of another type; the callers test for it.
CBuddyPanelDlg* Panel(const CMessengerDlg& m)
{
    return qobject_cast<CBuddyPanelDlg*>(m.BuddyPanel());
}

CTreeListNode* Row(const CBuddyPanelDlg& panel, const QString& row)
{
    CGroupListCtrl* view = panel.GroupList();
    // "group:12" looks up group "12", the prefix being 6 characters long; any other text is taken
    // as a contact's ID. The result may be null.
    if (row.startsWith("group:"))
        return view->FindGroup(row.mid(6).toStdString());
    return view->FindBuddyNode(row.toStdString());
}

void Mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, const QPoint& at)
{
    // The last but one argument is the set of buttons still held, which is empty once the button
    // is released. sendEvent delivers at once, so the handlers have run when this returns.
    QMouseEvent event(type, at, target->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void Key(QWidget* target, int key)
{
    // The events carry no text, so this suits keys such as Enter and Escape but cannot type
    // letters.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

// A click (or right click) on a row of the group view: "demo2" or "group:<id>".
QString ClickRow(CMessengerDlg& m, const QString& row, Qt::MouseButton button)
{
    CBuddyPanelDlg* panel = Panel(m);
    if (!panel || panel->ViewMode() != 1)
        return QStringLiteral("err no group view");
    CTreeListNode* node = Row(*panel, row);
    if (!node)
        return QStringLiteral("err no row %1").arg(row);
    CGroupListCtrl* view = panel->GroupList();
    const QRect rect = view->visualRect(view->Model()->IndexOf(node));
    if (!rect.isValid())
        return QStringLiteral("err row not shown");
    const QPoint at = rect.center();
    // The events go to the viewport because an item view takes its mouse input there and
    // visualRect uses its coordinates.
    Mouse(view->viewport(), QEvent::MouseButtonPress, button, at);
    Mouse(view->viewport(), QEvent::MouseButtonRelease, button, at);
    if (button == Qt::RightButton) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        // The press or release may already have opened the menu; a second request is sent only if
        // no menu is up.
        if (!qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            QCoreApplication::sendEvent(view->viewport(), &event);
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return popup ? QStringLiteral("ok ") + popup->title() : QStringLiteral("err no menu");
    }
    return QStringLiteral("ok");
}

QString ChooseInMenuBar(CMessengerDlg& m, const QString& key)
{
    for (QAction* top : m.menuBar()->actions()) {
        if (QMenu* menu = top->menu()) {
            if (QAction* item = FindItem(menu, key)) {
                item->trigger();
                return QStringLiteral("ok");
            }
        }
    }
    // Greyed entries are looked for only after every menu has been searched, so a greyed match in
    // one menu does not hide a usable one in a later menu.
    for (QAction* top : m.menuBar()->actions())
        if (top->menu() && HasGreyed(top->menu(), key))
            return QStringLiteral("err greyed");
    return QStringLiteral("err no item %1").arg(key);
}

// An item of the pop-up menu on screen (after a right click or from the tray).
QString ChooseInPopup(const QString& key)
{
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup)
        return QStringLiteral("err no menu shown");
    QAction* item = FindItem(popup, key);
    if (!item)
        return HasGreyed(popup, key) ? QStringLiteral("err greyed")
                                     : QStringLiteral("err no item %1").arg(key);
    // The menu is closed first, as with a real choice; otherwise it would still be the active
    // pop-up while the action's handlers run.
    popup->hide();
    item->trigger();
    return QStringLiteral("ok");
}

// Types a name into the open name editor of the group view and presses Enter.
QString EditName(CMessengerDlg& m, const QString& text)
{
    CBuddyPanelDlg* panel = Panel(m);
    if (!panel)
        return QStringLiteral("err no panel");
    for (QLineEdit* edit : panel->GroupList()->findChildren<QLineEdit*>()) {
        if (!edit->isVisible())
            continue;
        // With everything selected, the insertion replaces the old name instead of adding to it.
        edit->selectAll();
        edit->insert(text);
        Key(edit, Qt::Key_Return);
        return QStringLiteral("ok");
    }
    return QStringLiteral("err no editor");
}

QMessageBox* ShownBox()
{
    // Qt promises no order for top-level widgets, so the choice is definite only while a single
    // box is visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

QString PressBoxButton(const QString& text)
{
    QMessageBox* box = ShownBox();
    if (!box)
        return QStringLiteral("err no box");
    for (QAbstractButton* button : box->buttons()) {
        // The text is compared without its mnemonic mark, so "Yes" finds a button labelled "&Yes".
        if (Plain(button->text()) == text) {
            button->click();
            return QStringLiteral("ok");
        }
    }
    return QStringLiteral("err no button %1").arg(text);
}

// The fields of the details dialog on screen, "|"-separated; Escape closes it afterwards.
QString Details()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dlg = qobject_cast<CBuddyPropertyDlg*>(w);
        if (!dlg || !dlg->isVisible())
            continue;
        // The fields are copied before Escape is sent, since the dialog may be gone afterwards.
        const QStringList fields{dlg->TitleEdit()->text(), dlg->IdEdit()->text(), dlg->NameEdit()->text(),
                                 dlg->EmailEdit()->text(), dlg->NickEdit()->text()};
        Key(dlg, Qt::Key_Escape);
        return QStringLiteral("ok ") + fields.join('|');
    }
    return QStringLiteral("err no details");
}

QString Shown(const QString& className)
{
    const QByteArray name = className.toLatin1();
    // inherits also accepts base classes: "QDialog" answers yes while a QMessageBox is visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(name.constData()))
            return QStringLiteral("ok yes");
    return QStringLiteral("ok no");
}

// Escape pressed in the shown window of that class (a dialog closes).
QString Escape(const QString& className)
{
    const QByteArray name = className.toLatin1();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->inherits(name.constData())) {
            // Returning right after the key matters: closing a window may delete widgets that the
            // list still points to.
            Key(w, Qt::Key_Escape);
            return QStringLiteral("ok");
        }
    }
    return QStringLiteral("err no %1 shown").arg(className);
}

QString Groups(const CMessengerDlg& m)
{
    QStringList list;
    // Gives "ok 1:Friends,2:Work" for two groups; without a panel the list stays empty and the
    // answer is still "ok ".
    if (const CBuddyPanelDlg* panel = Panel(m))
        for (const auto& [id, name] : panel->Groups())
            list << QString::fromStdString(id) + ':' + name;
    return QStringLiteral("ok ") + list.join(',');
}

QString GroupOf(const CMessengerDlg& m, const QString& id)
{
    const CBuddyPanelDlg* panel = Panel(m);
    const CTreeListNode* node = panel ? panel->GroupList()->FindBuddyNode(id.toStdString()) : nullptr;
    // The group is read from the parent of the contact's node; an unknown contact gives "ok " with
    // nothing after it.
    return QStringLiteral("ok ") +
           (node ? QString::fromStdString(CGroupListCtrl::GroupID(node->m_pParent)) : "");
}

QString Blocking(const CMessengerDlg& m, const QString& id)
{
    CClientInfo contact;
    const CBuddyPanelDlg* panel = Panel(m);
    // -1 stands for a contact that was not found or a missing panel, so it can be told from a flag
    // that was read.
    if (!panel || !panel->FindBuddy(id.toStdString(), contact))
        return QStringLiteral("ok -1");
    return QStringLiteral("ok %1").arg(contact.m_nBlockingFlag);
}

} // namespace

QString RunMenuCommand(CMessengerDlg& m, const QString& line, bool& handled)
{
    handled = true;
    const QString command = line.section(' ', 0, 0);
    // Takes all that follows the first space, so "typename My friends" passes on "My friends" with
    // its inner space.
    const QString rest = line.section(' ', 1);
    if (command == "clickrow")
        return ClickRow(m, rest, Qt::LeftButton);
    if (command == "rightclickrow")
        return ClickRow(m, rest, Qt::RightButton);
    if (command == "menu")
        return ChooseInMenuBar(m, rest);
    if (command == "choose")
        return ChooseInPopup(rest);
    if (command == "typename")
        return EditName(m, rest);
    if (command == "box") {
        const QMessageBox* box = ShownBox();
        return box ? QStringLiteral("ok ") + box->text() : QStringLiteral("err no box");
    }
    if (command == "boxbutton")
        return PressBoxButton(rest);
    if (command == "details")
        return Details();
    if (command == "shown")
        return Shown(rest);
    if (command == "escape")
        return Escape(rest);
    if (command == "groups")
        return Groups(m);
    if (command == "groupof")
        return GroupOf(m, rest);
    if (command == "blocking")
        return Blocking(m, rest);
    // Reached only when no command matched; the empty answer then means nothing and the caller has
    // to look at handled.
    handled = false;
    return {};
}

} // namespace e2e
