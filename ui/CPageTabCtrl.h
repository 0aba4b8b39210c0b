#pragma once

#include <QPointer>
#include <QTabBar>

// A tab bar whose tabs each carry a page window: a selection change by the
// user hides the previous tab's page and shows the new one's.
class CPageTabCtrl : public QTabBar
{
    Q_OBJECT
public:
    explicit CPageTabCtrl(QWidget* parent = nullptr);

    // Appends a tab; `page` may be null. The owner shows the first page itself.
    int InsertPage(const QString& text, QWidget* page);
    QWidget* Page(int index) const;
    // Selects a tab without switching pages, as a selection set by code does.
    void SetCurSel(int index);

private:
    void OnSelChange(int index);

    int m_nPrevTab = -1;
};
