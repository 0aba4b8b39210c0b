/*
 * Builds a dialog that shows one contact's ID, name, phone number, e-mail and nickname without
 * letting the user edit them. The texts are converted from CP949 once, in the constructor, so
 * later changes to the contact do not appear in an open dialog.
 */
#include "contacts/CBuddyPropertyDlg.h"

#include "common/Cp949.h"
#include "ui/CByteLimitValidator.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

CBuddyPropertyDlg::CBuddyPropertyDlg(const CClientInfo& contact, QWidget* parent)
    : QDialog(parent), m_ClientInfo(contact), m_pTitle(new QLineEdit(this)), m_pId(new QLineEdit(this)),
      m_pName(new QLineEdit(this)), m_pPhone(new QLineEdit(this)), m_pEmail(new QLineEdit(this)),
      m_pNick(new QLineEdit(this))
{
    setWindowTitle(QString::fromUtf8("등록 정보"));
    // A QLineEdit shows its text literally, so names from the server cannot carry markup.
    m_pTitle->setReadOnly(true);
    // Read-only and frameless, the title looks like a label, yet its text can still be selected.
    m_pTitle->setFrame(false);
    m_pTitle->setText(QString::fromUtf8("%1님의 상세 정보입니다.").arg(cp949::ToQString(contact.GetID())));
    CByteLimitValidator::Apply(m_pNick, 255);
    m_pId->setText(cp949::ToQString(contact.GetID()));
    m_pName->setText(cp949::ToQString(contact.GetClientName()));
    m_pPhone->setText(cp949::ToQString(contact.GetPhoneNum()));
    m_pEmail->setText(cp949::ToQString(contact.GetEmail()));
    m_pNick->setText(cp949::ToQString(contact.GetNickName()));
    auto* layout = new QFormLayout(this);
    layout->addRow(m_pTitle);
    layout->addRow(QString::fromUtf8("아 이 디 :"), m_pId);
    layout->addRow(QString::fromUtf8("사용자  이름 :"), m_pName);
    layout->addRow(QString::fromUtf8("전화 번호 :"), m_pPhone);
    layout->addRow(QString::fromUtf8("전자 우편:"), m_pEmail);
    layout->addRow(QString::fromUtf8("사용자 별명 :"), m_pNick);
    // The title is left out of this list, so it is not greyed like the fields.
    for (QLineEdit* edit : {m_pId, m_pName, m_pPhone, m_pEmail, m_pNick})
        edit->setEnabled(false);
    auto* close = new QPushButton(QString::fromUtf8("닫 기"), this);
    // Enter closes the dialog too. The button is wired to reject(), so closing never reports
    // acceptance.
    close->setDefault(true);
    layout->addRow(close);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}
