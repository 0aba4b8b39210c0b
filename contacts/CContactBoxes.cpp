/*
 * Sends each notice or question to its hook when one is set, and otherwise to a box that opens
 * without blocking and deletes itself when closed. Both hooks live in function-local statics
 * shared by all callers; they start empty, and setting an empty hook brings the real boxes back.
 */
#include "contacts/CContactBoxes.h"

#include <QMessageBox>

namespace {

CContactBoxes::InformHook& InformHookRef()
{
    static CContactBoxes::InformHook hook;
    return hook;
}

CContactBoxes::AskHook& AskHookRef()
{
    static CContactBoxes::AskHook hook;
    return hook;
}

QMessageBox* MakeBox(QWidget* parent, const QString& caption, const QString& text,
                     QMessageBox::StandardButtons buttons)
{
    auto* box = new QMessageBox(QMessageBox::NoIcon, caption, text, buttons, parent);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    return box;
}

} // namespace

void CContactBoxes::Inform(QWidget* parent, const QString& caption, const QString& text)
{
    if (InformHookRef()) {
        InformHookRef()(caption, text);
        return;
    }
    MakeBox(parent, caption, text, QMessageBox::Ok)->open();
}

void CContactBoxes::Ask(QWidget* parent, const QString& caption, const QString& text,
                        std::function<void(bool)> answer)
{
    if (AskHookRef()) {
        AskHookRef()(caption, text, std::move(answer));
        return;
    }
    QMessageBox* box = MakeBox(parent, caption, text, QMessageBox::Ok | QMessageBox::Cancel);
    // Escape or closing the box counts as Cancel, since only the OK button gives true. The box can
    // still be read here because WA_DeleteOnClose defers the deletion.
    QObject::connect(box, &QMessageBox::finished, box, [box, answer = std::move(answer)](int) {
        answer(box->clickedButton() == box->button(QMessageBox::Ok));
    });
    box->open();
}

void CContactBoxes::SetInformHook(InformHook hook)
{
    InformHookRef() = std::move(hook);
}

void CContactBoxes::SetAskHook(AskHook hook)
{
    AskHookRef() = std::move(hook);
}
