#pragma once

class QCoreApplication;

// Qt's own Korean texts for its standard buttons and dialogs (확인, 취소, 예, 아니요), so that every box
// the program shows speaks Korean. False when the translation is not installed.
bool InstallQtTranslation(QCoreApplication& app);
