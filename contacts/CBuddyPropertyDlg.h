/*
 * Declares the dialog that shows one contact's details, with access to each field.
 */
#pragma once

#include "common/CClientInfo.h"

#include <QDialog>

class QLineEdit;

// The stored details of one contact, read-only: ID, name, phone, e-mail and nickname.
class CBuddyPropertyDlg : public QDialog
{
    Q_OBJECT
public:
    // The fields are filled once from contact; later changes to the caller's record do not reach
    // an open dialog.
    explicit CBuddyPropertyDlg(const CClientInfo& contact, QWidget* parent = nullptr);

    // The edits are children of the dialog, so these pointers end with it.
    QLineEdit* TitleEdit() const { return m_pTitle; }
    QLineEdit* IdEdit() const { return m_pId; }
    QLineEdit* NameEdit() const { return m_pName; }
    QLineEdit* PhoneEdit() const { return m_pPhone; }
    QLineEdit* EmailEdit() const { return m_pEmail; }
    QLineEdit* NickEdit() const { return m_pNick; }

private:
    CClientInfo m_ClientInfo;
    QLineEdit* m_pTitle;
    QLineEdit* m_pId;
    QLineEdit* m_pName;
    QLineEdit* m_pPhone;
    QLineEdit* m_pEmail;
    QLineEdit* m_pNick;
};
