/*
 * Lets the user pick an online contact to invite. SetBuddyList filters the contacts it is given
 * into m_candidates, and FillRows makes a row for each one that is not offline. OnOK copies the
 * selected candidate into m_chosen and accepts the dialog. OnRefresh empties the list and asks for
 * contacts by a signal, whose receiver is expected to call SetBuddyList again. Mode and session
 * type decide the title and whether the refresh button is shown.
 */
#include "contacts/CInviteDlg.h"

#include "common/Cp949.h"
#include "contacts/CBuddyRowRule.h"
#include "contacts/CContactBoxes.h"
#include "contacts/CContactIcons.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

#ifdef TALVORA_HAVE_UI
#include "ui/CHoverButton.h"
#include "ui/CStatusButton.h"
#endif

namespace {

constexpr int kTitleWidth = 300;
constexpr int kTitleHeight = 48;
constexpr int kStripWidth = 10;
constexpr int kStripHeight = 150;

// Returns a bitmap button if its pictures load, and otherwise a plain push button with the
// fallback text. The two report a press differently, so connect the result through OnPress. The
// parent owns it either way.
QAbstractButton* MakeButton(int id, int normal, int hover, int pressed, const char* fallback, QWidget* parent)
{
#ifdef TALVORA_HAVE_UI
    auto* b = new CHoverButton(id, parent);
    if (b->LoadBitmaps(normal, hover, normal, pressed))
        return b;
    delete b;
#else
    (void)id, (void)normal, (void)hover, (void)pressed;
#endif
    return new QPushButton(QString::fromUtf8(fallback), parent);
}

// A face button reports its release as its command, not as a standard click.
void OnPress(QAbstractButton* button, const std::function<void()>& action)
{
#ifdef TALVORA_HAVE_UI
    if (auto* face = qobject_cast<CHoverButton*>(button)) {
        // The action is copied into the connection, so the caller's function object need not
        // outlive this call. The button is also the context, which ends the connection with it.
        QObject::connect(face, &CHoverButton::CommandClicked, face, [action](int) { action(); });
        return;
    }
#endif
    QObject::connect(button, &QAbstractButton::clicked, button, [action] { action(); });
}

} // namespace

CInviteDlg::CInviteDlg(int mode, int sessionType, QWidget* parent)
    : QDialog(parent), m_nMode(mode), m_nSessionType(sessionType), m_pList(new QTreeWidget(this)),
      m_pRefresh(MakeButton(1001, 476, 478, 477, "새로 고침", this)),
      m_pOk(MakeButton(1, 473, 475, 474, "확인", this))
{
    setWindowTitle(QString::fromUtf8("나의 목록에서 온라인 사용자"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(196, 209, 249));
    setPalette(pal);
    setAutoFillBackground(true);
    const QString title = QString::fromUtf8("%1 초대").arg(TitleText());
#ifdef TALVORA_HAVE_UI
    auto* titleButton = new CStatusButton(331, CStatusButton::BitmapMode, this);
    titleButton->SetText(title);
    m_pTitle = titleButton;
#else
    auto* label = new QLabel(title, this);
    label->setTextFormat(Qt::PlainText);
    m_pTitle = label;
#endif
    m_pTitle->setGeometry(0, 0, kTitleWidth, kTitleHeight);
    m_pList->setColumnCount(3);
    m_pList->setHeaderLabels(
        {QString::fromUtf8("아이디"), QString::fromUtf8("이 름/별 명"), QString::fromUtf8("음성")});
    m_pList->header()->setDefaultAlignment(Qt::AlignCenter);
    m_pList->setColumnWidth(0, 80);
    m_pList->setColumnWidth(1, 114);
    m_pList->setColumnWidth(2, 38);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list is 290 wide in a title width of 300; paintEvent fills the 10 pixels left over on
    // the right.
    m_pList->setGeometry(0, kTitleHeight, kTitleWidth - 10, 100);
    // 48 + 100 + 5 = 153, so the buttons end at 194, inside the fixed height of 220.
    const int buttonsTop = kTitleHeight + 100 + 5;
    m_pRefresh->setGeometry(140, buttonsTop, 72, 41);
    m_pOk->setGeometry(220, buttonsTop, 72, 41);
    m_pRefresh->setVisible(IsRefreshShown());
    setFixedSize(kTitleWidth + 3, 220);
    OnPress(m_pOk, [this] { OnOK(); });
    OnPress(m_pRefresh, [this] { OnRefresh(); });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

void CInviteDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // The band colour runs on down the right end of the title, beside the list.
    QPainter p(this);
    p.fillRect(QRect(kTitleWidth - kStripWidth, kTitleHeight, kStripWidth, kStripHeight),
               QColor(131, 140, 227));
}

QString CInviteDlg::TitleText() const
{
    // Conference mode decides the title by itself; the session type matters only in the other
    // modes.
    if (m_nMode == kConference)
        return QString::fromUtf8("다자간 음성 채팅");
    switch (m_nSessionType) {
    case kVoice:
        return QString::fromUtf8("음성 채팅");
    case kVideo:
        return QString::fromUtf8("비디오 채팅");
    default:
        return QString::fromUtf8("인스턴트 메시지");
    }
}

bool CInviteDlg::IsRefreshShown() const
{
    return m_nMode == kConference || (m_nSessionType != kVoice && m_nSessionType != kVideo);
}

int CInviteDlg::RowIcon(int status)
{
    // Tested before the shared rule, which would give status 0 the online picture. The -1 tells
    // FillRows to make no row.
    if (status == 0 || status == 1)
        return -1;
    return CBuddyRowRule::StatusImageIndex(status);
}

void CInviteDlg::SetBuddyList(const std::vector<CClientInfo>& contacts, const Exclusion& excluded)
{
    // Adds to the candidates already held and does not replace them; OnRefresh is what empties
    // them. An empty exclusion function lets every contact through.
    for (const CClientInfo& c : contacts)
        if (!excluded || !excluded(c.GetID()))
            m_candidates.push_back(c);
    FillRows();
}

void CInviteDlg::FillRows()
{
    m_pList->clear();
    for (std::size_t i = 0; i < m_candidates.size(); ++i) {
        const CClientInfo& c = m_candidates[i];
        const int icon = RowIcon(c.m_nStatus);
        // The contact stays in m_candidates without a row. With candidates 0, 1, 2 and 1 offline,
        // the second row stands for candidate 2, so it carries that index as its data.
        if (icon < 0)
            continue;
        auto* item = new QTreeWidgetItem(m_pList);
        item->setText(0, cp949::ToQString(c.GetID()));
        item->setIcon(0, CContactIcons::Icon(icon));
        item->setText(1, CBuddyRowRule::DisplayNameText(c));
        item->setText(2, (c.m_dwCapabilityFlag & CClientInfo::kCapabilityAudio) ? "O" : "X");
        for (int col = 0; col < 3; ++col)
            item->setTextAlignment(col, Qt::AlignCenter);
        // Rows map to candidates through the item, not by position: some candidates have no row.
        item->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
    }
}

void CInviteDlg::OnOK()
{
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    // Without a selection the dialog stays open and m_chosen is unchanged.
    if (selected.isEmpty()) {
        CContactBoxes::Inform(this, QStringLiteral("Talvora"),
                              QString::fromUtf8("초대할 사람을 선택하세요!"));
        return;
    }
    m_chosen.clear();
    for (QTreeWidgetItem* item : selected)
        m_chosen.push_back(m_candidates.at(item->data(0, Qt::UserRole).toULongLong()));
    // Comes last, so m_chosen is complete when the caller learns that the dialog was accepted.
    accept();
}

void CInviteDlg::OnRefresh()
{
    m_pList->clear();
    // Must happen before the signal: a directly connected receiver may call SetBuddyList during
    // the emit, and its contacts would be added to the old ones or cleared again.
    m_candidates.clear();
    emit UMRefreshUserList(m_nSessionType);
    // Shows whatever arrived during the emit. If the contacts come later, the list stays empty
    // until SetBuddyList fills it.
    FillRows();
}
