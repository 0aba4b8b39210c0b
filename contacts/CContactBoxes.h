#pragma once

#include <QString>

#include <functional>

class QWidget;

// The message boxes of the contact list. Texts from the server are shown as plain text. A question
// never runs a nested loop: the box is window-modal and the answer arrives through the callback,
// so PR answers keep being handled while it is open. Tests replace both with hooks.
class CContactBoxes
{
public:
    using InformHook = std::function<void(const QString& caption, const QString& text)>;
    using AskHook =
        std::function<void(const QString& caption, const QString& text, std::function<void(bool)>)>;

    static void Inform(QWidget* parent, const QString& caption, const QString& text);
    // answer(true) for OK, answer(false) for Cancel or a closed box.
    static void Ask(QWidget* parent, const QString& caption, const QString& text,
                    std::function<void(bool)> answer);

    static void SetInformHook(InformHook hook);
    static void SetAskHook(AskHook hook);
};
