/*
 * Drives the combo box that edits a table cell, through a real view, model and delegate. Edit()
 * opens the editor on column 1, a test then ends it by Escape, by closing the list or by a focus
 * loss, and Drain() lets the closing finish. The outcome is read in three places: the EndLabelEdit
 * signal with row, column and optional text, the model's cell, and whether the view still has an
 * editor child.
 */
#include "ui/CInPlaceCombo.h"
#include "ui/CInPlaceComboDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class InPlaceComboTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.setRowCount(3);
        model.setColumnCount(2);
        for (int row = 0; row < 3; ++row) {
            model.setItem(row, 0, new QStandardItem(QStringLiteral("이름 %1").arg(row)));
            model.setItem(row, 1, new QStandardItem(QStringLiteral("친구")));
        }
        delegate.SetChoices(1, {QStringLiteral("친구"), QStringLiteral("가족"), QStringLiteral("동료")});
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        view.resize(300, 200);
        view.show();
        // Keyboard focus goes only to widgets in the active window, and the editor's end depends
        // on focus.
        QApplication::setActiveWindow(&view);
        view.setFocus();
    }

    CInPlaceCombo* Edit(int row)
    {
        view.edit(model.index(row, 1));
        auto* combo = view.findChild<CInPlaceCombo*>();
        QApplication::processEvents(); // the list opens once the editor is placed
        return combo;
    }

    // Plain event processing leaves deleteLater() requests pending here, so they are sent
    // explicitly; otherwise findChild() would still find the closed editor.
    void Drain()
    {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QStandardItemModel model;
    CInPlaceComboDelegate delegate;
    QTableView view;
};

TEST_F(InPlaceComboTest, OpensWithTheCellsTextSelected)
{
    CInPlaceCombo* combo = Edit(0);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("친구"));
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->maxVisibleItems(), 11);
    // Item is the model row and SubItem the column.
    EXPECT_EQ(combo->Item(), 0);
    EXPECT_EQ(combo->SubItem(), 1);
}

TEST_F(InPlaceComboTest, EscapeEndsWithoutTextAndKeepsTheOldValue)
{
    QSignalSpy ended(&delegate, &CInPlaceComboDelegate::EndLabelEdit);
    CInPlaceCombo* combo = Edit(1);
    ASSERT_NE(combo, nullptr);
    // Moving the choice first gives Escape something to discard, so an unchanged cell proves the
    // cancel.
    combo->setCurrentIndex(2);
    QTest::keyClick(combo, Qt::Key_Escape);
    Drain();
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended.at(0).at(0).toInt(), 1);
    EXPECT_EQ(ended.at(0).at(1).toInt(), 1);
    // An empty optional means cancelled, which keeps it distinct from a commit of an empty text.
    EXPECT_FALSE(ended.at(0).at(2).value<std::optional<QString>>().has_value());
    EXPECT_EQ(model.item(1, 1)->text(), QStringLiteral("친구"));
    EXPECT_EQ(view.findChild<CInPlaceCombo*>(), nullptr);
}

TEST_F(InPlaceComboTest, EscapeInTheOpenListCancelsToo)
{
    QSignalSpy ended(&delegate, &CInPlaceComboDelegate::EndLabelEdit);
    CInPlaceCombo* combo = Edit(1);
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(0);
    combo->showPopup();
    // An open list takes the keys itself, so Escape goes to its view and not to the combo.
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    Drain();
    ASSERT_EQ(ended.count(), 1);
    EXPECT_FALSE(ended.at(0).at(2).value<std::optional<QString>>().has_value());
}

TEST_F(InPlaceComboTest, ChoosingFromTheListCommitsIt)
{
    QSignalSpy ended(&delegate, &CInPlaceComboDelegate::EndLabelEdit);
    CInPlaceCombo* combo = Edit(2);
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(1);
    // Closing commits whatever index is current, here 1, the second choice.
    combo->hidePopup(); // the list closes up on a choice
    Drain();
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended.at(0).at(2).value<std::optional<QString>>(),
              std::optional<QString>(QStringLiteral("가족")));
    EXPECT_EQ(model.item(2, 1)->text(), QStringLiteral("가족"));
    EXPECT_EQ(view.findChild<CInPlaceCombo*>(), nullptr);
}

TEST_F(InPlaceComboTest, LosingTheFocusCommitsTheSelectedChoice)
{
    QLineEdit elsewhere;
    elsewhere.show();
    QSignalSpy ended(&delegate, &CInPlaceComboDelegate::EndLabelEdit);
    CInPlaceCombo* combo = Edit(0);
    ASSERT_NE(combo, nullptr);
    combo->view()->hide(); // list not open: the next focus loss ends the edit
    combo->setCurrentIndex(2);
    combo->setFocus();
    // The event is built and sent by hand, so the test does not depend on the window system moving
    // the focus.
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(combo, &out);
    Drain();
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(model.item(0, 1)->text(), QStringLiteral("동료"));
}

TEST_F(InPlaceComboTest, WithoutASelectionNothingIsReportedButTheEditorCloses)
{
    model.item(0, 1)->setText(QStringLiteral("미정")); // not among the choices
    QSignalSpy ended(&delegate, &CInPlaceComboDelegate::EndLabelEdit);
    CInPlaceCombo* combo = Edit(0);
    ASSERT_NE(combo, nullptr);
    // A cell text outside the choices selects nothing. Closing the list then ends the edit with no
    // signal and leaves the model alone, so the unknown text survives.
    EXPECT_EQ(combo->currentIndex(), -1);
    combo->hidePopup();
    Drain();
    EXPECT_EQ(ended.count(), 0);
    EXPECT_EQ(model.item(0, 1)->text(), QStringLiteral("미정"));
    EXPECT_EQ(view.findChild<CInPlaceCombo*>(), nullptr);
}

} // namespace
