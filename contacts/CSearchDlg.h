#pragma once

#include "common/CClientInfo.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

// The "검색" dialog: search users by ID or name and add a found one. It talks to no server: the
// search and the add go to the main window as UMSearchUser and UMAddBuddy, and the main window's
// answers come back through SetResultText and AddResult.
class CSearchDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kIdBytes = 19;
    static constexpr int kNameBytes = 39;

    explicit CSearchDlg(int mode = 5, QWidget* parent = nullptr);

    void SetResultText(const QString& text);
    void AddResult(const CClientInfo& found);
    void OnSearch();
    void OnAddBuddy();

    bool IsExpanded() const { return m_bExpanded; }
    int RowCount() const { return m_nRowCount; }
    QLineEdit* IdEdit() const { return m_pId; }
    QLineEdit* NameEdit() const { return m_pName; }
    QLabel* ResultLabel() const { return m_pResultText; }
    QTreeWidget* ResultList() const { return m_pList; }

signals:
    void UMSearchUser(const CClientInfo& condition);
    void UMAddBuddy(const CClientInfo& contact);

protected:
    void paintEvent(QPaintEvent* event) override;
    void accept() override; // Enter searches

private:
    void Collapse();
    void Expand();

    QGroupBox* m_pCondition;
    QGroupBox* m_pResultFrame;
    QLineEdit* m_pId;
    QLineEdit* m_pName;
    QLabel* m_pResultText;
    QTreeWidget* m_pList;
    int m_nMode;
    int m_nFullHeight = 0;
    bool m_bExpanded = true;
    int m_nRowCount = 0;
};
