#pragma once

#include <QString>

class CMessengerDlg;

// The driver's commands that play the user at the main window's menus and the contact panel: click or
// right-click a row, choose a menu item by its name ("cmd32842") or text, type into the name editor,
// answer a box, read a dialog. handled is false for a line that is none of them.
namespace e2e {

QString RunMenuCommand(CMessengerDlg& messenger, const QString& line, bool& handled);

} // namespace e2e
