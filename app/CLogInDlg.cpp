#include "app/CLogInDlg.h"

#include "app/CPasswordStore.h"
#include "common/CRegSettings.h"
#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "net/CTextCipher.h"
#include "ui/CByteLimitValidator.h"
#include "ui/CHoverButton.h"
#include "ui/DrawSkinFrame.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <array>
#include <tuple>

namespace {

constexpr int kLogInId = 1001;
constexpr int kCloseId = 1111;
constexpr int kJoinId = 1190;
const QString kNoKeyringTip =
    QStringLiteral("암호를 저장할 키링(비밀번호 보관함)이 응답하지 않아 암호를 저장할 수 없습니다.");

// A face button with the bitmaps normal, hover, disabled, pressed; a missing face leaves a labelled one.
CHoverButton* MakeFaceButton(int id, std::array<int, 4> faces, const QString& label, QWidget* parent)
{
    auto* button = new CHoverButton(id, parent);
    if (!button->LoadBitmaps(faces[0], faces[1], faces[2], faces[3]))
        button->setText(label);
    return button;
}

} // namespace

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
    m_pLogInButton = MakeFaceButton(kLogInId, {347, 349, 347, 348}, QStringLiteral("로그인"), this);
    m_pCloseButton = MakeFaceButton(kCloseId, {350, 352, 350, 351}, QStringLiteral("닫기"), this);
    m_pJoinButton = MakeFaceButton(kJoinId, {715, 714, 715, 716}, QStringLiteral("회원 가입"), this);
    m_pIdLabel = new QLabel(QStringLiteral("이용자 ID :"), this);
    m_pPasswordLabel = new QLabel(QStringLiteral("비밀 번호 :"), this);
    m_pSeparator = new QFrame(this);
    m_pSeparator->setFrameShape(QFrame::HLine);
    m_pSeparator->setFrameShadow(QFrame::Sunken);
    m_pStatus = new QLabel(QStringLiteral("아이디와 암호를 입력 하세요...."), this);
    m_pStatus->setTextFormat(Qt::PlainText);
    m_pStatus->setWordWrap(true);
    // COLORREF 0xFF0040: blue 0xFF, red 0x40.
    m_pStatus->setStyleSheet(QStringLiteral("color: rgb(64, 0, 255);"));
    for (QCheckBox* box : {m_pSavePassword, m_pAutoStart})
        box->setStyleSheet(QStringLiteral("QCheckBox { background: white; }"));

    connect(m_pLogInButton, &CHoverButton::CommandClicked, this, [this] { OnLogIn(m_bAutoLogInPending); });
    connect(m_pIdEdit, &QLineEdit::returnPressed, this, [this] { OnLogIn(m_bAutoLogInPending); });
    connect(m_pPasswordEdit, &QLineEdit::returnPressed, this, [this] { OnLogIn(m_bAutoLogInPending); });
    connect(m_pCloseButton, &CHoverButton::CommandClicked, this, &CLogInDlg::OnCancel);
    connect(m_pJoinButton, &CHoverButton::CommandClicked, this, &CLogInDlg::OpenMemberJoinPage);
}

QRect CLogInDlg::TemplateRect(int panelWidth, int x, int y, int w, int h)
{
    const int left = std::max(0, (panelWidth - kTemplateWidth) / 2);
    return QRect(left + x * 3 / 2, y * 3 / 2, w * 3 / 2, h * 3 / 2);
}

void CLogInDlg::LayoutControls()
{
    const int W = width();
    const auto place = [W](QWidget* w, int x, int y, int cx, int cy) {
        w->setGeometry(TemplateRect(W, x, y, cx, cy));
    };
    // The labels, like the boxes below, keep the template's places and take the width their text needs.
    const auto label = [W](QWidget* w, int x, int y) {
        const QRect at = TemplateRect(W, x, y, 0, 12);
        w->setGeometry(at.left(), at.top(), w->sizeHint().width(), at.height());
    };
    label(m_pIdLabel, 17, 65);
    place(m_pIdEdit, 59, 63, 61, 13);
    label(m_pPasswordLabel, 17, 83);
    place(m_pPasswordEdit, 59, 81, 61, 13);
    for (auto [box, x, y] : {std::tuple{m_pSavePassword, 19, 101}, std::tuple{m_pAutoStart, 69, 101}}) {
        const QRect at = TemplateRect(W, x, y, 48, 11);
        box->setGeometry(at.left(), at.top(), box->sizeHint().width(), at.height());
    }
    // The buttons are as large as their faces.
    const auto button = [W](CHoverButton* b, int x, int y, int cx, int cy) {
        const QRect at = TemplateRect(W, x, y, cx, cy);
        b->setGeometry(QRect(at.topLeft(), b->HasBitmap() ? b->sizeHint() : at.size()));
    };
    button(m_pLogInButton, 20, 117, 62, 20);
    button(m_pCloseButton, 90, 117, 28, 20);
    place(m_pSeparator, 18, 143, 101, 3);
    // The status line wraps rather than cutting a long reason off; the member-join button keeps below it.
    const QRect status = TemplateRect(W, 14, 148, 109, 11);
    m_pStatus->setGeometry(status.left(), status.top(), status.width(),
                           std::max(status.height(), m_pStatus->heightForWidth(status.width())));
    button(m_pJoinButton, 19, 165, 97, 19);
    if (m_pJoinButton->y() < m_pStatus->geometry().bottom() + 6)
        m_pJoinButton->move(m_pJoinButton->x(), m_pStatus->geometry().bottom() + 6);
}

void CLogInDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutControls();
}

void CLogInDlg::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The panel's own frame: corners 439, 440, 442, 444 and the edges 441, 445, 443, 446.
    static const SkinFrameBitmaps tiles = SkinFrameBitmaps::Load({439, 441, 440, 442, 443, 444, 446, 445});
    QPainter p(this);
    DrawSkinFrame(p, size(), tiles);
}

QAbstractButton* CLogInDlg::LogInButton() const
{
    return m_pLogInButton;
}

QAbstractButton* CLogInDlg::CloseButton() const
{
    return m_pCloseButton;
}

QAbstractButton* CLogInDlg::JoinButton() const
{
    return m_pJoinButton;
}

void CLogInDlg::OnInitDialog()
{
    // The ID and the password fields hold 19 bytes of CP949: a Korean syllable takes two.
    CByteLimitValidator::Apply(m_pIdEdit, kMaxInput);
    CByteLimitValidator::Apply(m_pPasswordEdit, kMaxInput);
    m_pPasswordEdit->setEchoMode(QLineEdit::Password);

    const CRegSettings settings;
    QString recent;
    if (settings.ReadString(reg::kRecentLoginID, recent) && !recent.isEmpty()) {
        m_pIdEdit->setText(cp949::ToQString(cp949::Cut(cp949::FromQString(recent), kMaxInput)));
        m_pIdEdit->selectAll();
    }
    m_pAutoStart->setChecked(settings.GetFlag(reg::kAutoStart));
    const bool pwSave = settings.GetFlag(reg::kPWSave);
    m_pSavePassword->setChecked(pwSave);

    // Saving is offered only once a keyring has answered; until then, and when none answers, the box
    // stays in its place disabled, and its tooltip says why.
    m_pSavePassword->setEnabled(false);
    IPasswordStore* store = m_context.passwords;
    if (!store)
        m_pSavePassword->setToolTip(kNoKeyringTip);
    if (store) {
        QPointer<CLogInDlg> self(this);
        store->Probe([self](bool available) {
            if (self) {
                self->m_bSaveOffered = available;
                self->m_pSavePassword->setEnabled(available);
                self->m_pSavePassword->setToolTip(available ? QString() : kNoKeyringTip);
            }
        });
        if (pwSave) {
            store->Read([self](QString hex) {
                if (self && self->m_pPasswordEdit->text().isEmpty())
                    self->m_pPasswordEdit->setText(
                        cp949::ToQString(cp949::Cut(CTextCipher().Decrypt(hex.toStdString()), kMaxInput)));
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
    LayoutControls(); // a hidden panel gets its resize event only when shown
    update();
}

void CLogInDlg::SetStatusText(const QString& text)
{
    m_pStatus->setText(QString());
    m_pStatus->setText(text);
    LayoutControls(); // a longer text takes another line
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

// Passes 0 to get past the check that holds back the user's own clicks. The pending flag is
// cleared only after OnLogIn returns.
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
