/*
 * Runs the flows' dialogs: the add-back question, the contact search and the nickname. A dialog is
 * stored in its QPointer, opened without blocking, and its finished handler schedules the
 * deletion, clears the pointer and may send a request through the senders. The pointers double as
 * guards against a second dialog of the same kind.
 */
#include "app/CPrFlows.h"
#include "common/Cp949.h"

#include <QWidget>

void CPrFlows::AskAddBack(const std::string& id, int cliType)
{
    m_addBackQueue.push_back({id, cliType});
    // With a question on screen the new one just waits. If A, B and C arrive in a row, A is shown
    // and two are pending; answering A brings up B.
    if (!m_pAddRequestDlg)
        ShowNextAddBack();
}

void CPrFlows::ShowNextAddBack()
{
    if (m_addBackQueue.empty())
        return;
    const AddBackQuestion question = m_addBackQueue.front();
    m_addBackQueue.pop_front();
    auto* dlg = new CAddRequestDlg(m_pWindow);
    dlg->SetRequest(QString::fromStdString(question.id), question.cliType);
    m_pAddRequestDlg = dlg;
    // The answer works from the copy of the question: nothing of the session is held across it.
    connect(dlg, &QDialog::finished, this, [this, dlg, question] {
        const bool addBack = dlg->IsAddBackAccepted();
        dlg->deleteLater();
        // Cleared before ShowNextAddBack stores the next dialog here; clearing it afterwards would
        // lose that one and let two questions show at once.
        m_pAddRequestDlg = nullptr;
        OnAddBackAnswered(question, addBack);
        ShowNextAddBack();
    });
    dlg->open();
}

void CPrFlows::OnAddBackAnswered(const AddBackQuestion& question, bool addBack)
{
    // Declining is not neutral: it sends a blocking request.
    if (!addBack) {
        SendUserBlockingRequest(question.id, question.cliType, 2);
        return;
    }
    CClientInfo record;
    record.SetCompanyID(m_myInfo.GetCompanyID());
    record.SetID(question.id);
    record.m_nCliType = question.cliType;
    record.SetGroupID("0");
    record.m_nBlockingFlag = 3;
    SendAddFavoriteRequest(record);
}

void CPrFlows::OnGetMinMaxInfo(QWidget* mainWindow)
{
    mainWindow->setMinimumSize(246, 312);
}

void CPrFlows::OnSearchContact()
{
    if (m_pSearchDlg)
        return;
    if (m_pAddBuddyDlg) {
        // Hidden at once, since deleteLater acts only when the event loop runs again.
        m_pAddBuddyDlg->hide();
        m_pAddBuddyDlg->deleteLater();
        m_pAddBuddyDlg = nullptr;
    }
    auto* dlg = new CSearchDlg(5, m_pWindow);
    m_pSearchDlg = dlg;
    connect(dlg, &CSearchDlg::UMSearchUser, this,
            [this](const CClientInfo& condition) { OnSearchUser(condition); });
    connect(dlg, &CSearchDlg::UMAddBuddy, this, [this](const CClientInfo& contact) {
        CClientInfo record = contact;
        record.m_nBlockingFlag = 1;
        SendAddFavoriteRequest(record);
    });
    connect(dlg, &QDialog::finished, this, [this, dlg] {
        dlg->deleteLater();
        // Another dialog may have been stored meanwhile, as SendSearchClientInfoRequest also sets
        // this pointer.
        if (m_pSearchDlg == dlg)
            m_pSearchDlg = nullptr;
    });
    dlg->open();
}

int CPrFlows::OnSearchUser(const CClientInfo& condition)
{
    SendSearchClientInfoRequest(m_pSearchDlg, condition);
    return 0;
}

void CPrFlows::OnNickName()
{
    if (m_pNickNameDlg) {
        m_pNickNameDlg->raise();
        return;
    }
    auto* dlg = new CNickNameDlg(m_pWindow);
    const std::string nick = m_myInfo.GetNickName();
    dlg->m_strNickName = cp949::ToQString(nick.empty() ? m_myInfo.GetClientName() : nick);
    m_pNickNameDlg = dlg;
    connect(dlg, &QDialog::finished, this, [this, dlg](int result) {
        dlg->deleteLater();
        m_pNickNameDlg = nullptr;
        if (result != QDialog::Accepted)
            return;
        // Sent also when the text did not change.
        CClientInfo me = m_myInfo;
        // The dialog can still be read: deleteLater has only scheduled its end. The edit goes into
        // a copy, so m_myInfo keeps the old nickname until the server confirms.
        me.SetNickName(cp949::FromQString(dlg->m_strNickName));
        SendUpdateClientInfoRequest(me);
    });
    dlg->open();
}
