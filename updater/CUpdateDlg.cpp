#include "updater/CUpdateDlg.h"

#include "ui/CPercentProgressCtrl.h"
#include "updater/CAboutDlg.h"
#include "updater/CMessageBox.h"
#include "updater/CSpeedDisplay.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kStartDelayMs = 100;
constexpr int kSpeedPeriodMs = 500;

constexpr COLORREF kTextColor = MakeColorRef(64, 128, 64);
constexpr COLORREF kBackground = MakeColorRef(203, 214, 188);
constexpr COLORREF kFrame = MakeColorRef(113, 122, 90);
constexpr COLORREF kBar = MakeColorRef(223, 237, 210);

QLabel* MakeStatic(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(1);
    return label;
}

CPercentProgressCtrl* MakeBar(const char* name, QWidget* parent)
{
    auto* bar = new CPercentProgressCtrl(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setFixedHeight(18);
    bar->SetShowText(true, kTextColor);
    bar->SetColors(kBackground, kFrame, kBar);
    return bar;
}

} // namespace

CUpdateDlg::CUpdateDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Talvora Update Manager - NimbraTechnologies"));
    QIcon icon(QStringLiteral(":/freshen/128.png"));
    icon.addFile(QStringLiteral(":/freshen/128_16.png"));
    setWindowIcon(icon);
    BuildControls();
    m_startTimer.setSingleShot(true);
    m_startTimer.setInterval(kStartDelayMs);
    connect(&m_startTimer, &QTimer::timeout, this, &CUpdateDlg::StartUpdate);
    m_speedTimer.setInterval(kSpeedPeriodMs);
    connect(&m_speedTimer, &QTimer::timeout, this, &CUpdateDlg::UpdateSpeedDisplay);
}

CUpdateDlg::~CUpdateDlg() = default;

void CUpdateDlg::BuildControls()
{
    m_stcStep = MakeStatic(QString(), "m_stcStep", this);
    m_ctlProgressA = MakeBar("m_ctlProgressA", this);
    m_ctlProgressB = MakeBar("m_ctlProgressB", this);
    m_stcSpeed = MakeStatic(QString(), "m_stcSpeed", this);
    m_stcTotal = MakeStatic(QStringLiteral("Read Byte :"), "m_stcTotal", this);
    m_stcRemain = MakeStatic(QStringLiteral("Remain Byte :"), "m_stcRemain", this);
    m_chkCloseWhenDone = new QCheckBox(QStringLiteral("다운로드가 끝난후 프로그램을 종료.."), this);
    m_chkCloseWhenDone->setObjectName(QStringLiteral("m_chkCloseWhenDone"));
    m_btnCancel = new QPushButton(QStringLiteral("업데이트 취소"), this);
    m_btnCancel->setObjectName(QStringLiteral("m_btnCancel"));
    m_btnCancel->setAutoDefault(false);
    connect(m_btnCancel, &QPushButton::clicked, this, &CUpdateDlg::reject);

    auto* bytes = new QHBoxLayout;
    bytes->addWidget(m_stcTotal, 1);
    bytes->addWidget(m_stcRemain, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_chkCloseWhenDone, 1);
    bottom->addWidget(m_btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);
    layout->addWidget(m_stcStep);
    layout->addWidget(m_ctlProgressA);
    layout->addWidget(m_ctlProgressB);
    layout->addWidget(m_stcSpeed);
    layout->addLayout(bytes);
    layout->addSpacing(4);
    layout->addLayout(bottom);
    setFixedSize(440, sizeHint().height());

    // The window menu's About item lives in the dialog's context menu.
    auto* about = new QAction(QStringLiteral("Update 정보(&A)..."), this);
    about->setObjectName(QStringLiteral("aboutAction"));
    connect(about, &QAction::triggered, this, &CUpdateDlg::ShowAbout);
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

QString CUpdateDlg::UsageText(const QString& reason)
{
    return reason + QStringLiteral("\nUsage: @Freshen.exe [web URL] [version] [filecount] [filename] ... ");
}

bool CUpdateDlg::ParseUpdateInfo(const QStringList& parameters, QString* failure)
{
    const std::string text = parameters.join(' ').toStdString();
    const CUpdateInfo::Result result = CUpdateInfo::Parse(text, m_info);
    const QString token = QString::fromStdString(result.badToken);
    switch (result.error) {
    case CUpdateInfo::Error::None:
        return true;
    case CUpdateInfo::Error::Usage:
        *failure = UsageText(QStringLiteral("파라미터가 부족합니다."));
        break;
    case CUpdateInfo::Error::BadHost:
        *failure = UsageText(QStringLiteral("업데이트 서버 주소가 올바르지 않습니다: %1").arg(token));
        break;
    case CUpdateInfo::Error::BadName:
        *failure = QStringLiteral("업데이트할 파일 이름이 올바르지 않습니다: \"%1\"").arg(token);
        break;
    }
    return false;
}

bool CUpdateDlg::OnInitDialog(const QStringList& parameters)
{
    QString failure;
    if (!ParseUpdateInfo(parameters, &failure)) {
        ShowMessageBox(nullptr, failure);
        return false;
    }
    m_chkCloseWhenDone->setChecked(true);
    m_strBasePath = QString::fromStdString(m_info.BasePath());
    m_worker = std::make_unique<CUpdateWorker>(m_info, m_timing);
    connect(m_worker.get(), &CUpdateWorker::StepText, m_stcStep, &QLabel::setText);
    connect(m_worker.get(), &CUpdateWorker::PercentChanged, this, &CUpdateDlg::OnPercent);
    connect(m_worker.get(), &CUpdateWorker::DownloadsStarted, &m_speedTimer, qOverload<>(&QTimer::start));
    connect(m_worker.get(), &CUpdateWorker::DownloadsEnded, &m_speedTimer, &QTimer::stop);
    connect(m_worker.get(), &CUpdateWorker::Done, this, &CUpdateDlg::OnDone);
    m_startTimer.start();
    m_btnCancel->setEnabled(false);
    return true;
}

void CUpdateDlg::StartUpdate()
{
    m_btnCancel->setEnabled(true);
    m_worker->StartUpdate();
}

void CUpdateDlg::UpdateSpeedDisplay()
{
    const auto texts = SpeedDisplayTexts(m_worker->ElapsedMs(), m_worker->Received(), m_worker->Maximum());
    if (!texts)
        return;
    m_stcSpeed->setText(texts->timeAndSpeed);
    m_stcTotal->setText(texts->total);
    m_stcRemain->setText(texts->remain);
}

void CUpdateDlg::OnPercent(int percent)
{
    m_ctlProgressA->SetPos(percent);
    m_ctlProgressB->SetPos(percent);
}

void CUpdateDlg::OnDone(bool ok, const QString& message)
{
    m_speedTimer.stop();
    if (!message.isEmpty())
        ShowMessageBox(this, message);
    if (!ok || m_chkCloseWhenDone->isChecked())
        done(ok ? QDialog::Accepted : QDialog::Rejected);
}

// The cancel button, the close box and Esc: a running update stops (its partial file is deleted and
// nothing is moved), and the dialog ends, which ends the program.
void CUpdateDlg::reject()
{
    m_startTimer.stop();
    m_speedTimer.stop();
    if (m_worker)
        m_worker->Stop();
    QDialog::reject();
}

void CUpdateDlg::ShowAbout()
{
    CAboutDlg about(this);
    about.exec();
}
