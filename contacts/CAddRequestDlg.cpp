/*
 * Shows who sent an add request and records the user's choice between adding back and blocking.
 * SetRequest fills in the text and resets the choice, the radio buttons change m_bAddBack, and OK
 * ends the dialog as accepted; the caller then reads both through IsAddBackAccepted.
 */
#include "contacts/CAddRequestDlg.h"

#include "contacts/DialogSkin.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CAddRequestDlg::CAddRequestDlg(QWidget* parent)
    : QDialog(parent), m_pText(new QLabel(this)), m_pAddBack(new QRadioButton(this)),
      m_pBlock(new QRadioButton(this))
{
    setWindowTitle(QString::fromUtf8("대화 상대 추가 요청"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(241, 243, 255));
    setPalette(pal);
    setAutoFillBackground(true);
    m_pText->setTextFormat(Qt::PlainText);
    m_pText->setAlignment(Qt::AlignCenter);
    m_pAddBack->setText(QString::fromUtf8("이 사용자를 나의 목록에 추가합니다."));
    m_pBlock->setText(QString::fromUtf8("목록에 추가하지 않고 차단합니다."));
    m_pAddBack->setChecked(true);
    auto* ok = new QPushButton(QString::fromUtf8("확인"), this);
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(dialogskin::ContentMargins());
    layout->addWidget(m_pText);
    layout->addWidget(m_pAddBack);
    layout->addWidget(m_pBlock);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    // The clicked signal comes from user clicks and not from setChecked, so code that checks a
    // button must set m_bAddBack itself, as SetRequest does.
    connect(m_pAddBack, &QRadioButton::clicked, this, [this] { m_bAddBack = 1; });
    connect(m_pBlock, &QRadioButton::clicked, this, [this] { m_bAddBack = 0; });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Resets the choice to adding back, so a block chosen for an earlier request does not carry over.
void CAddRequestDlg::SetRequest(const QString& requesterId, int clientType)
{
    m_strRequesterID = requesterId;
    m_nClientType = clientType;
    m_pText->setText(QString::fromUtf8("%1 사용자로 부터 추가요청이 들어왔습니다.").arg(requesterId));
    m_pAddBack->setChecked(true);
    m_bAddBack = 1;
}

void CAddRequestDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    dialogskin::PaintFrame(*this);
}
