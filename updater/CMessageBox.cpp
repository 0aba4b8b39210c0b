#include "updater/CMessageBox.h"

#include <QMessageBox>
#include <QTimer>

#include <cstdio>

void ShowMessageBox(QWidget* owner, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Freshen"), text, QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    box.addButton(QStringLiteral("확인"), QMessageBox::AcceptRole);
    const int autoClose = qEnvironmentVariableIntValue("TALVORA_BOX_AUTOCLOSE_MS");
    if (autoClose > 0) {
        std::fprintf(stderr, "box: %s\n", text.toUtf8().constData());
        std::fflush(stderr);
        QTimer::singleShot(autoClose, &box, &QMessageBox::accept);
    }
    box.exec();
}
