#pragma once

#include <QLineEdit>

// A field for digits: keys other than digits and the editing keys
// (Backspace, Left, Right, Delete) are dropped, every key while Shift is held
// too. Tab does not leave the field.
class CNumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CNumberEdit(QWidget* parent = nullptr);

    static bool KeyPasses(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool event(QEvent* event) override;
};
