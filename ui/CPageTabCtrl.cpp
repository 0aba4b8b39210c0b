/*
 * Switches page widgets along with the tabs, using m_nPrevTab to know which page to hide next.
 * InsertPage and SetCurSel block signals, so they bypass OnSelChange and must update m_nPrevTab
 * themselves.
 */
#include "ui/CPageTabCtrl.h"

#include <QSignalBlocker>

CPageTabCtrl::CPageTabCtrl(QWidget* parent) : QTabBar(parent)
{
    connect(this, &QTabBar::currentChanged, this, &CPageTabCtrl::OnSelChange);
}

int CPageTabCtrl::InsertPage(const QString& text, QWidget* page)
{
    // The first tab added becomes current, which would otherwise show its page.
    const QSignalBlocker blocker(this);
    const int index = addTab(text);
    setTabData(index, QVariant::fromValue(QPointer<QWidget>(page)));
    m_nPrevTab = currentIndex();
    return index;
}

QWidget* CPageTabCtrl::Page(int index) const
{
    return tabData(index).value<QPointer<QWidget>>().data();
}

void CPageTabCtrl::SetCurSel(int index)
{
    const QSignalBlocker blocker(this);
    setCurrentIndex(index);
    m_nPrevTab = currentIndex();
}

void CPageTabCtrl::OnSelChange(int index)
{
    if (QWidget* previous = Page(m_nPrevTab))
        previous->hide();
    if (QWidget* page = Page(index))
        page->show();
    m_nPrevTab = index;
}
