#pragma once

#include "common/CClientInfo.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QTreeWidget;

// Picks one online contact to invite into a session. The caller fills the candidates (copies),
// may be asked to refill them (UMRefreshUserList) and reads Chosen() after OK.
class CInviteDlg : public QDialog
{
    Q_OBJECT
public:
    enum Mode
    {
        kOneToOne = 0,
        kConference = 1
    };
    enum SessionType
    {
        kVoice = 1,
        kVideo = 2,
        kInstantMessage = 128
    };
    using Exclusion = std::function<bool(const std::string& id)>;

    CInviteDlg(int mode, int sessionType, QWidget* parent = nullptr);

    // Copies the contacts, leaving out those the exclusion names; then (re)fills the rows.
    void SetBuddyList(const std::vector<CClientInfo>& contacts, const Exclusion& excluded = {});
    const std::vector<CClientInfo>& Candidates() const { return m_candidates; }
    const std::vector<CClientInfo>& Chosen() const { return m_chosen; }

    QString TitleText() const;
    bool IsRefreshShown() const;
    QTreeWidget* List() const { return m_pList; }
    QAbstractButton* RefreshButton() const { return m_pRefresh; }
    QAbstractButton* OkButton() const { return m_pOk; }

    void OnOK();
    void OnRefresh();

    // Icon of a candidate row; -1 for statuses 0 and 1, which get no row.
    static int RowIcon(int status);

signals:
    // The caller answers by calling SetBuddyList before the signal returns (direct connection).
    void UMRefreshUserList(int sessionType);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FillRows();

    int m_nMode;
    int m_nSessionType;
    QTreeWidget* m_pList;
    QAbstractButton* m_pRefresh;
    QAbstractButton* m_pOk;
    QWidget* m_pTitle;
    std::vector<CClientInfo> m_candidates;
    std::vector<CClientInfo> m_chosen;
};
