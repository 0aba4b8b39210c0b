/*
 * Asks for a user ID, hands the add request to the sender given at construction and reports
 * progress in the status label. OnAdd starts the blink timer only after a successful send, OnBlink
 * alternates the waiting text with an empty label, and SetResult stops the timer and shows the
 * answer. Closing only emits UMDialogDestroy, so the window stays until its owner acts on the
 * signal.
 */
#include "contacts/CAddBuddyDlg.h"

#include "contacts/DialogSkin.h"

#include "common/Cp949.h"
#include "ui/CByteLimitValidator.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char kInitialStatus[] = "대화 상대 추가";

} // namespace

// Static, so it outlives each dialog: a new wait resumes at the phase where the last one stopped,
// and its first tick may either clear the label or show the text.
int& CAddBuddyDlg::BlinkPhase()
{
    static int phase = 0;
    return phase;
}

CAddBuddyDlg::CAddBuddyDlg(AddSender send, QWidget* parent)
    : QDialog(parent), m_send(std::move(send)),
      m_pStatus(new QLabel(QString::fromUtf8(kInitialStatus), this)), m_pId(new QLineEdit(this)),
      m_pAdd(new QPushButton(QString::fromUtf8("추가 하기"), this))
{
    setWindowTitle(QString::fromUtf8("사용자 추가"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(241, 243, 255));
    setPalette(pal);
    setAutoFillBackground(true);
    m_pStatus->setTextFormat(Qt::PlainText);
    m_pStatus->setAlignment(Qt::AlignCenter);
    CByteLimitValidator::Apply(m_pId, kIdBytes);
    auto* prompt = new QLabel(QString::fromUtf8("상대방 아이디를 입력하세요"), this);
    prompt->setAlignment(Qt::AlignCenter);
    auto* search = new QPushButton(QString::fromUtf8("검 색"), this);
    auto* close = new QPushButton(QString::fromUtf8("닫 기"), this);
    // A focused auto-default button would take Enter as its own click; with this off, Enter
    // reaches keyPressEvent and adds.
    for (QPushButton* b : {m_pAdd, search, close})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pAdd);
    buttons->addWidget(search);
    buttons->addWidget(close);
    auto* promptRow = new QHBoxLayout;
    promptRow->addStretch();
    if (QLabel* mark = dialogskin::IdMark(this))
        promptRow->addWidget(mark);
    promptRow->addWidget(prompt);
    promptRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(dialogskin::ContentMargins());
    layout->addLayout(promptRow);
    layout->addWidget(m_pId);
    layout->addWidget(m_pStatus);
    layout->addLayout(buttons);
    m_blink.setInterval(kBlinkTimerMs);
    connect(&m_blink, &QTimer::timeout, this, &CAddBuddyDlg::OnBlink);
    connect(m_pAdd, &QPushButton::clicked, this, &CAddBuddyDlg::OnAdd);
    connect(search, &QPushButton::clicked, this, &CAddBuddyDlg::SearchRequested);
    connect(close, &QPushButton::clicked, this, &CAddBuddyDlg::reject);
    m_pId->setFocus();
}

// Places the window to the left of x: with x 800 and width 300 it goes to 500. With x 200 the
// result would be -100, so fallbackX is used, as it is for exactly 0.
void CAddBuddyDlg::SetPosition(int x, int y, int fallbackX)
{
    int left = x - width();
    if (left <= 0)
        left = fallbackX;
    move(left, y);
    m_pId->setFocus();
}

void CAddBuddyDlg::SetResult(const QString& text)
{
    // Without the stop, the next tick would overwrite the answer.
    m_blink.stop();
    m_pStatus->setText(text);
    m_pId->setFocus();
    m_pAdd->setText(QString::fromUtf8("계속추가하기"));
}

void CAddBuddyDlg::OnAdd()
{
    const QString text = m_pId->text();
    if (text.isEmpty()) {
        m_pStatus->clear();
        m_pStatus->setText(QString::fromUtf8("추가 하실 아이디를 입력하세요"));
        m_pId->setFocus();
        return;
    }
    // OnBlink reads this copy, so editing the ID field during a wait does not change the name
    // shown.
    m_strID = text;
    CClientInfo info;
    // Ten Hangul syllables take 20 bytes in CP949; the cut at 19 keeps nine of them, 18 bytes,
    // rather than half a character.
    info.SetID(cp949::Cut(cp949::FromQString(text), kIdBytes));
    info.SetGroupID("0");
    info.m_nBlockingFlag = 1;
    // Wait for an answer only when the request really went out; otherwise the text would blink forever.
    if (!m_send || !m_send(info)) {
        m_blink.stop();
        m_pStatus->setText(QString::fromUtf8(kInitialStatus));
        m_pId->setFocus();
        return;
    }
    m_blink.start();
    m_pId->setFocus();
}

void CAddBuddyDlg::OnBlink()
{
    int& phase = BlinkPhase();
    if (phase == 1)
        m_pStatus->setText(QString::fromUtf8("%1 사용자를 추가 요청 중 입니다....").arg(m_strID));
    else
        m_pStatus->clear();
    phase = phase ? 0 : 1;
}

void CAddBuddyDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnAdd();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CAddBuddyDlg::reject()
{
    // The main window owns the dialog and ends it on this notice.
    emit UMDialogDestroy(14);
}

void CAddBuddyDlg::closeEvent(QCloseEvent* event)
{
    // An accepted close event would hide the window before the owner has handled the signal.
    event->ignore();
    emit UMDialogDestroy(14);
}

void CAddBuddyDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    dialogskin::PaintFrame(*this);
}
