#include "app/CGeneralPage.h"

#include "app/CMessageBoxes.h"
#include "common/CRegSettings.h"
#include "ui/Bitmaps.h"
#include "ui/CByteLimitValidator.h"
#include "ui/CFolderChooserDlg.h"
#include "ui/CNumberEdit.h"
#include "ui/DialogUnits.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kMarkId = 666;

QRect Dlu(const QWidget& page, int x, int y, int w, int h)
{
    return DialogUnits::ToPixels(QFontMetrics(page.font()), x, y, w, h);
}

void AddMark(QWidget& page, int x, int y)
{
    auto* mark = new QLabel(&page);
    const QPixmap picture = Bitmaps::Load(kMarkId);
    mark->setPixmap(picture);
    mark->setGeometry(QRect(Dlu(page, x, y, 0, 0).topLeft(), picture.size()));
}

QToolButton* SpinArrow(QWidget& page, Qt::ArrowType arrow, const QRect& at)
{
    auto* button = new QToolButton(&page);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(at);
    return button;
}

} // namespace

CGeneralPage::CGeneralPage(int nickEditable, const QString& nickName, QWidget* parent)
    : QWidget(parent), m_strNickName(nickName), m_bNickEditable(nickEditable)
{
    QFont face(QStringLiteral("굴림"));
    face.setPointSize(9);
    setFont(face);
    setMinimumSize(Dlu(*this, 0, 0, 140, 154).size());

    auto* basics = new QGroupBox(QStringLiteral("기본 설정"), this);
    basics->setGeometry(Dlu(*this, 3, 5, 133, 79));
    auto* window = new QGroupBox(QStringLiteral("창 및 대기 시간 설정"), this);
    window->setGeometry(Dlu(*this, 2, 89, 133, 57));

    auto* nickLabel = new QLabel(QStringLiteral("상대방에게 보일 닉네임을 설정합니다"), this);
    nickLabel->setGeometry(Dlu(*this, 16, 22, 118, 9));
    AddMark(*this, 7, 21);
    m_pNickName = new QLineEdit(this);
    m_pNickName->setGeometry(Dlu(*this, 7, 33, 124, 14));
    CByteLimitValidator::Apply(m_pNickName, kMaxNickName);

    auto* folderLabel = new QLabel(QStringLiteral("받은 파일을 저장할 폴더 지정"), this);
    folderLabel->setGeometry(Dlu(*this, 17, 54, 105, 9));
    AddMark(*this, 7, 53);
    m_pFolder = new QLineEdit(this);
    m_pFolder->setReadOnly(true);
    m_pFolder->setGeometry(Dlu(*this, 7, 66, 110, 13));
    m_pFolderButton = new QPushButton(QStringLiteral("..."), this);
    m_pFolderButton->setGeometry(Dlu(*this, 120, 66, 12, 13));
    connect(m_pFolderButton, &QPushButton::clicked, this, &CGeneralPage::OnFolderButton);

    m_pDefaultPopup = new QCheckBox(QStringLiteral("메세지 수신시 팝업창으로 알림"), this);
    m_pDefaultPopup->setGeometry(Dlu(*this, 10, 103, 117, 10));
    m_pAlwaysAbove = new QCheckBox(QStringLiteral("항상 위"), this);
    m_pAlwaysAbove->setGeometry(Dlu(*this, 10, 117, 44, 10));
    m_pWaitTimeCheck = new QCheckBox(QStringLiteral("자리비움 대기시간"), this);
    m_pWaitTimeCheck->setGeometry(Dlu(*this, 10, 129, 76, 10));
    connect(m_pWaitTimeCheck, &QCheckBox::toggled, this, &CGeneralPage::EnableWaitTime);

    m_pWaitTime = new CNumberEdit(this);
    m_pWaitTime->setMaxLength(3);
    m_pWaitTime->setGeometry(Dlu(*this, 88, 127, 18, 12));
    m_pWaitTime->installEventFilter(this);
    const QRect spin = Dlu(*this, 105, 127, 10, 12);
    m_pSpinUp = SpinArrow(*this, Qt::UpArrow, QRect(spin.topLeft(), QSize(spin.width(), spin.height() / 2)));
    m_pSpinDown = SpinArrow(
        *this, Qt::DownArrow,
        QRect(spin.left(), spin.top() + spin.height() / 2, spin.width(), spin.height() - spin.height() / 2));
    connect(m_pSpinUp, &QToolButton::clicked, this, [this] { StepWaitTime(1); });
    connect(m_pSpinDown, &QToolButton::clicked, this, [this] { StepWaitTime(-1); });
    auto* minutes = new QLabel(QStringLiteral("/분"), this);
    minutes->setGeometry(Dlu(*this, 117, 129, 14, 10));
}

void CGeneralPage::OnInitDialog()
{
    const CRegSettings settings;
    m_bDefaultPopup = settings.GetFlag(reg::kDefaultPopupCheck);
    m_bAlwaysAbove = settings.GetFlag(reg::kAlwaysAboveCheck);
    m_bWaitTimeCheck = settings.GetFlag(reg::kWaitTimeCheck);
    m_pDefaultPopup->setChecked(m_bDefaultPopup != 0);
    m_pAlwaysAbove->setChecked(m_bAlwaysAbove != 0);
    m_pWaitTimeCheck->setChecked(m_bWaitTimeCheck != 0);
    EnableWaitTime(m_bWaitTimeCheck != 0);
    QString folder;
    if (settings.ReadString(reg::kReceiveFilePath, folder)) {
        m_strReceiveFilePath = folder;
        m_pFolder->setText(folder);
    }
    // A stored delay outside 1 to 500 minutes counts as missing.
    m_nWaitTime = settings.GetInt(reg::kWaitTime);
    if (m_bNickEditable)
        m_pNickName->setText(m_strNickName);
    else
        m_pNickName->setEnabled(false);
    m_pWaitTime->setText(QString::number(m_nWaitTime));
}

void CGeneralPage::EnableWaitTime(bool on)
{
    m_pWaitTime->setEnabled(on);
    m_pSpinUp->setEnabled(on);
    m_pSpinDown->setEnabled(on);
}

int CGeneralPage::TypedWaitTime() const
{
    bool ok = false;
    const int minutes = m_pWaitTime->text().toInt(&ok);
    return ok ? minutes : 0;
}

void CGeneralPage::StepWaitTime(int step)
{
    const int from = std::clamp(TypedWaitTime(), kMinWaitTime, kMaxWaitTime);
    m_pWaitTime->setText(QString::number(std::clamp(from + step, kMinWaitTime, kMaxWaitTime)));
}

bool CGeneralPage::IsWaitTimeValid() const
{
    const int minutes = TypedWaitTime();
    return !m_pWaitTimeCheck->isChecked() || (minutes >= kMinWaitTime && minutes <= kMaxWaitTime);
}

void CGeneralPage::RefuseWaitTime()
{
    m_pWaitTime->setFocus();
    m_pWaitTime->selectAll();
    ShowBox(window(), QStringLiteral("자리비움 대기시간은 1분부터 500분까지 입력할 수 있습니다."));
}

void CGeneralPage::OnFolderButton()
{
    auto* chooser = new CFolderChooserDlg(window(), m_pFolder->text());
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    connect(chooser, &QDialog::accepted, this, [this, chooser] {
        if (!chooser->GetPath().isEmpty())
            m_pFolder->setText(chooser->GetPath());
    });
    chooser->open();
}

void CGeneralPage::Save()
{
    const CRegSettings settings;
    if (m_bNickEditable)
        m_strNickName = m_pNickName->text();
    if (m_pFolder->text() != m_strReceiveFilePath) {
        m_strReceiveFilePath = m_pFolder->text();
        settings.WriteString(reg::kReceiveFilePath, m_strReceiveFilePath);
    }
    const struct
    {
        QCheckBox* box;
        int& value;
        const CRegFlag& flag;
    } flags[] = {
        {m_pDefaultPopup, m_bDefaultPopup, reg::kDefaultPopupCheck},
        {m_pAlwaysAbove, m_bAlwaysAbove, reg::kAlwaysAboveCheck},
        {m_pWaitTimeCheck, m_bWaitTimeCheck, reg::kWaitTimeCheck},
    };
    for (const auto& f : flags) {
        const int checked = f.box->isChecked() ? 1 : 0;
        if (checked != f.value) {
            f.value = checked;
            settings.WriteBool(f.flag, checked);
        }
    }
    if (m_pWaitTimeCheck->isChecked()) {
        const int minutes = TypedWaitTime();
        if (minutes != m_nWaitTime && minutes >= kMinWaitTime && minutes <= kMaxWaitTime) {
            m_nWaitTime = minutes;
            settings.WriteDword(reg::kWaitTime, static_cast<std::uint32_t>(minutes));
        }
    }
}

// The spin's arrow keys in the minutes field; CNumberEdit drops them otherwise.
bool CGeneralPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pWaitTime && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepWaitTime(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Enter inside the page does nothing (the page's own default button is hidden).
void CGeneralPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
