#include "app/CLogInDlg.h"

#include "app/CPasswordStore.h"
#include "common/CRegSettings.h"
#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "net/CTextCipher.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

CLogInDlg::CLogInDlg(const Context& context, int allowAutoLogIn, QWidget* parent)
    : QWidget(parent), m_context(context), m_bAllowAutoLogIn(allowAutoLogIn)
{
    setObjectName(QStringLiteral("LogInDlg"));
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, Qt::white);
    setPalette(look);
    m_autoLogInTimer.setSingleShot(true);
    connect(&m_autoLogInTimer, &QTimer::timeout, this, &CLogInDlg::OnAutoLogInTimer);
    BuildControls();
    OnInitDialog();
}

CLogInDlg::~CLogInDlg() = default;

void CLogInDlg::BuildControls()
{
    m_pIdEdit = new QLineEdit(this);
    m_pPasswordEdit = new QLineEdit(this);
    m_pSavePassword = new QCheckBox(QStringLiteral("암호 저장"), this);
    m_pAutoStart = new QCheckBox(QStringLiteral("자동 시작"), this);
    m_pLogInButton = new QPushButton(QStringLiteral("로그인"), this);
    m_pCloseButton = new QPushButton(QStringLiteral("닫기"), this);
    m_pJoinButton = new QPushButton(QStringLiteral("회원 가입"), this);
    m_pStatus = new QLabel(QStringLiteral("아이디와 암호를 입력 하세요...."), this);
    m_pStatus->setTextFormat(Qt::PlainText);
    // COLORREF 0xFF0040: blue 0xFF, red 0x40.
    m_pStatus->setStyleSheet(QStringLiteral("color: rgb(64, 0, 255);"));

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("이용자 ID :"), this), 0, 0);
    form->addWidget(m_pIdEdit, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("비밀 번호 :"), this), 1, 0);
    form->addWidget(m_pPasswordEdit, 1, 1);
    form->addWidget(m_pSavePassword, 2, 0);
    form->addWidget(m_pAutoStart, 2, 1);
    form->addWidget(m_pLogInButton, 3, 0);
    form->addWidget(m_pCloseButton, 3, 1);
    auto* column = new QVBoxLayout(this);
    column->addStretch(2);
    column->addLayout(form);
    column->addSpacing(12);
    column->addWidget(m_pStatus);
    column->addStretch(1);
    column->addWidget(m_pJoinButton);

    connect(m_pLogInButton, &QPushButton::clicked, this, [this] { OnLogIn(m_bAutoLogInPending); });
    connect(m_pIdEdit, &QLineEdit::returnPressed, this, [this] { OnLogIn(m_bAutoLogInPending); });
    connect(m_pPasswordEdit, &QLineEdit::returnPressed, this, [this] { OnLogIn(m_bAutoLogInPending); });
    connect(m_pCloseButton, &QPushButton::clicked, this, &CLogInDlg::OnCancel);
    connect(m_pJoinButton, &QPushButton::clicked, this, &CLogInDlg::OpenMemberJoinPage);
}

void CLogInDlg::OnInitDialog()
{
    m_pIdEdit->setMaxLength(kMaxInput);
    m_pPasswordEdit->setMaxLength(kMaxInput);
    m_pPasswordEdit->setEchoMode(QLineEdit::Password);

    const CRegSettings settings;
    QString recent;
    if (settings.ReadString(reg::kRecentLoginID, recent) && !recent.isEmpty()) {
        m_pIdEdit->setText(recent.left(kMaxInput));
        m_pIdEdit->selectAll();
    }
    m_pAutoStart->setChecked(settings.GetFlag(reg::kAutoStart));
    const bool pwSave = settings.GetFlag(reg::kPWSave);
    m_pSavePassword->setChecked(pwSave);

    // Saving is offered only once a keyring has answered.
    m_pSavePassword->setVisible(false);
    if (IPasswordStore* store = m_context.passwords) {
        QPointer<CLogInDlg> self(this);
        store->Probe([self](bool available) {
            if (self) {
                self->m_bSaveOffered = available;
                self->m_pSavePassword->setVisible(available);
            }
        });
        if (pwSave) {
            store->Read([self](QString hex) {
                if (self && self->m_pPasswordEdit->text().isEmpty())
                    self->m_pPasswordEdit->setText(
                        cp949::ToQString(CTextCipher().Decrypt(hex.toStdString())).left(kMaxInput));
            });
        }
    }

    if (m_pAutoStart->isChecked() && !m_pIdEdit->text().isEmpty() && m_bAllowAutoLogIn == 1) {
        m_autoLogInTimer.start(kAutoLogInDelayMs);
        m_bAutoLogInPending = 1;
    }
    WriteLog(this, "LogInDlg-->   OnInitDialog true");
}

bool CLogInDlg::IsSavePasswordOffered() const
{
    return m_bSaveOffered;
}

void CLogInDlg::MoveLayout(int left, int top, int right, int bottom)
{
    setGeometry(left, top, right - left, bottom - top);
    update();
}

void CLogInDlg::SetStatusText(const QString& text)
{
    m_pStatus->setText(QString());
    m_pStatus->setText(text);
}

QString CLogInDlg::StatusText() const
{
    return m_pStatus->text();
}

void CLogInDlg::EnableLogInButton()
{
    m_pLogInButton->setEnabled(true);
}

QString CLogInDlg::ConnectingText() const
{
    const bool agent = m_context.cliType == 2;
    return QStringLiteral("%1접속 중입니다......").arg(agent ? QStringLiteral("[상담원 용] ") : QString());
}

void CLogInDlg::OnLogIn(int pending)
{
    if (pending != 0)
        return;
    m_strID = m_pIdEdit->text();
    if (m_strID.isEmpty()) {
        SetStatusText(QStringLiteral("아이디를 입력 하세요!"));
        m_pIdEdit->setFocus();
        return;
    }
    m_strPassword = m_pPasswordEdit->text();
    if (m_strPassword.isEmpty()) {
        SetStatusText(QStringLiteral("PassWord를 입력 하세요!"));
        m_pPasswordEdit->setFocus();
        return;
    }
    SetStatusText(ConnectingText());
    m_pLogInButton->setEnabled(false);
    const CRegSettings settings;
    settings.WriteString(reg::kRecentLoginID, m_strID);
    m_strEncPassword = QString::fromStdString(CTextCipher().Encrypt(cp949::FromQString(m_strPassword)));
    const bool save = m_bSaveOffered && m_pSavePassword->isChecked();
    if (IPasswordStore* store = m_context.passwords) {
        // A password the user no longer wants kept is removed, not left behind.
        if (save)
            store->Write(m_strEncPassword);
        else if (m_bSaveOffered)
            store->Remove();
    }
    settings.WriteBool(reg::kAutoStart, m_pAutoStart->isChecked() ? 1 : 0);
    settings.WriteBool(reg::kPWSave, save ? 1 : 0);
    emit LogInRequested(m_strID, m_strPassword, m_strEncPassword);
}

void CLogInDlg::OnAutoLogInTimer()
{
    m_autoLogInTimer.stop();
    OnLogIn(0);
    m_bAutoLogInPending = 0;
}

void CLogInDlg::ExternalLogIn(const QString& id, const QString& password, const QString& /*third*/)
{
    if (id.isEmpty() || password.isEmpty()) {
        EnableLogInButton();
        return;
    }
    if (m_bAutoLogInPending) {
        m_autoLogInTimer.stop();
        m_bAutoLogInPending = 0;
    }
    m_strID = id;
    m_strPassword = password;
    SetStatusText(ConnectingText());
    m_pLogInButton->setEnabled(false);
    CRegSettings().WriteString(reg::kRecentLoginID, id);
    m_strEncPassword = QString::fromStdString(CTextCipher().Encrypt(cp949::FromQString(password)));
    emit LogInRequested(m_strID, m_strPassword, m_strEncPassword);
}

void CLogInDlg::OnCancel()
{
    emit CloseRequested();
}

void CLogInDlg::OpenMemberJoinPage()
{
    QDesktopServices::openUrl(
        QUrl(QStringLiteral("http://%1/user/member/mem_join.aspx").arg(m_context.webHost)));
}
