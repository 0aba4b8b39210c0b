/*
 * Tests two edit controls. CNumberEdit is checked at three levels: the KeyPasses rule by itself,
 * real key events sent to a visible field, and text pasted from the clipboard, which doesn't
 * arrive as single keys. CBorderRichEditCtrl is checked for the strip it keeps beside its text
 * area as its size changes.
 */
#include "ui/CBorderRichEditCtrl.h"
#include "ui/CNumberEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(NumberEdit, OnlyDigitsAndEditingKeysPass)
{
    // Digits pass plain or from the keypad, but Shift blocks even a key that passes without it.
    // Ctrl+V is refused as a key, while paste() itself is tested separately below.
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool passes;
    } const cases[] = {
        {Qt::Key_0, Qt::NoModifier, true},        {Qt::Key_9, Qt::NoModifier, true},
        {Qt::Key_5, Qt::KeypadModifier, true},    {Qt::Key_Backspace, Qt::NoModifier, true},
        {Qt::Key_Left, Qt::NoModifier, true},     {Qt::Key_Right, Qt::NoModifier, true},
        {Qt::Key_Delete, Qt::NoModifier, true},   {Qt::Key_1, Qt::ShiftModifier, false},
        {Qt::Key_Left, Qt::ShiftModifier, false}, {Qt::Key_Tab, Qt::NoModifier, false},
        {Qt::Key_Return, Qt::NoModifier, false},  {Qt::Key_Enter, Qt::KeypadModifier, false},
        {Qt::Key_Home, Qt::NoModifier, false},    {Qt::Key_End, Qt::NoModifier, false},
        {Qt::Key_Up, Qt::NoModifier, false},      {Qt::Key_Down, Qt::NoModifier, false},
        {Qt::Key_A, Qt::NoModifier, false},       {Qt::Key_V, Qt::ControlModifier, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CNumberEdit::KeyPasses(c.key, c.modifiers), c.passes) << "key " << c.key;
}

TEST(NumberEdit, TypingKeepsDigitsAndTabStaysInTheField)
{
    QWidget window;
    auto* edit = new CNumberEdit(&window);
    // Gives Tab another field to move to. Without it the focus would stay in edit whatever the
    // control did.
    auto* next = new QLineEdit(&window);
    next->move(0, 40);
    window.show();
    // A widget reports focus only inside the active window, so this comes before setFocus.
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    // The letter is dropped and leaves "12". Shift+1 adds nothing, and the keypad 3 makes "123".
    QTest::keyClicks(edit, QStringLiteral("1a2"));
    QTest::keyClick(edit, Qt::Key_1, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_3, Qt::KeypadModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("123"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
}

TEST(NumberEdit, PastedTextStaysDigitsOnly)
{
    CNumberEdit edit;
    QApplication::clipboard()->setText(QStringLiteral("4x2"));
    edit.paste();
    // A paste with a wrong character is refused as a whole. It is not filtered down to "42".
    EXPECT_TRUE(edit.text().isEmpty());
    QApplication::clipboard()->setText(QStringLiteral("42"));
    edit.paste();
    EXPECT_EQ(edit.text(), QStringLiteral("42"));
}

TEST(BorderRichEdit, StripRunsDownTheRightEdgeAndFollowsResizes)
{
    CBorderRichEditCtrl edit;
    edit.resize(200, 80);
    edit.show();
    for (const QSize size : {QSize(200, 80), QSize(320, 150)}) {
        edit.resize(size);
        // Lets pending resize and layout events run before the strip is measured.
        QApplication::processEvents();
        const QRect strip = edit.StripRect();
        EXPECT_EQ(strip.width(), CBorderRichEditCtrl::kStripWidth);
        EXPECT_EQ(strip.height(), size.height() - 2 * edit.frameWidth());
        EXPECT_FALSE(strip.intersects(edit.viewport()->geometry()));
        // QRect::right() is left + width - 1, hence the extra 1. With a width of 200 and a frame
        // of 1, the last column allowed is 198.
        EXPECT_LE(strip.right(), size.width() - edit.frameWidth() - 1);
    }
}

} // namespace
