/*
 * Builds the search dialog and drives it through two layouts: collapsed, with just the condition
 * box, and expanded, with the result box and the bottom buttons. A search clears the old rows,
 * checks the fields, emits the condition and then expands; whoever handles the signal fills the
 * list through AddResult, during the emit or later. Widgets hold Unicode and records hold CP949,
 * so text is converted each time it crosses between them.
 */
#include "contacts/CSearchDlg.h"

#include "contacts/DialogSkin.h"

#include "common/Cp949.h"
#include "contacts/CBuddyRowRule.h"
#include "contacts/CContactBoxes.h"
#include "contacts/CContactIcons.h"
#include "ui/CByteLimitValidator.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Members are initialised in the order the header declares them: the two group boxes come first
// because the edits, the label and the list take them as parents.
CSearchDlg::CSearchDlg(int mode, QWidget* parent)
    : QDialog(parent), m_pCondition(new QGroupBox(QString::fromUtf8("검색 조건"), this)),
      m_pResultFrame(new QGroupBox(QString::fromUtf8("검색 결과"), this)), m_pId(new QLineEdit(m_pCondition)),
      m_pName(new QLineEdit(m_pCondition)),
      m_pResultText(new QLabel(QString::fromUtf8("검색 내용"), m_pResultFrame)),
      m_pList(new QTreeWidget(m_pResultFrame)), m_nMode(mode)
{
    setWindowTitle(QString::fromUtf8("검색"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(241, 243, 255));
    setPalette(pal);
    setAutoFillBackground(true);
    // The limits count CP949 bytes, not characters. A Korean character takes two, so the 39 bytes
    // of a name hold 19 of them plus one ASCII character.
    CByteLimitValidator::Apply(m_pId, kIdBytes);
    CByteLimitValidator::Apply(m_pName, kNameBytes);
    // Plain text keeps Qt from reading markup in a result message as rich text.
    m_pResultText->setTextFormat(Qt::PlainText);

    auto* search = new QPushButton(QString::fromUtf8("검  색"), m_pCondition);
    auto* quit = new QPushButton(QString::fromUtf8("종  료"), m_pCondition);
    search->setDefault(true);
    auto* grid = new QGridLayout(m_pCondition);
    auto* idLabel = new QHBoxLayout;
    // IdMark may give null; the row then starts with the caption.
    if (QLabel* mark = dialogskin::IdMark(m_pCondition))
        idLabel->addWidget(mark);
    idLabel->addWidget(new QLabel(QString::fromUtf8("아이디"), m_pCondition));
    grid->addLayout(idLabel, 0, 0);
    grid->addWidget(m_pId, 0, 1);
    grid->addWidget(search, 0, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("이   름"), m_pCondition), 1, 0);
    grid->addWidget(m_pName, 1, 1);
    grid->addWidget(quit, 1, 2);

    m_pList->setColumnCount(2);
    m_pList->setHeaderLabels({QString::fromUtf8("아이디"), QString::fromUtf8("이 름")});
    m_pList->header()->setDefaultAlignment(Qt::AlignCenter);
    m_pList->setColumnWidth(0, 80);
    m_pList->setColumnWidth(1, 114);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* add = new QPushButton(QString::fromUtf8("대화 상대 추가"), this);
    auto* close = new QPushButton(QString::fromUtf8("닫 기"), this);
    // Without this, either button would become the default while it has the focus, and Enter would
    // press it instead of searching.
    add->setAutoDefault(false);
    close->setAutoDefault(false);
    auto* results = new QVBoxLayout(m_pResultFrame);
    results->addWidget(m_pResultText);
    results->addWidget(m_pList);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(dialogskin::ContentMargins());
    layout->addWidget(m_pCondition);
    layout->addWidget(m_pResultFrame);
    layout->addLayout(buttons);

    connect(search, &QPushButton::clicked, this, &CSearchDlg::OnSearch);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, &CSearchDlg::OnAddBuddy);
    resize(330, 440);
    // Must follow resize: Collapse stores the current height, here 440, as the one Expand returns
    // to.
    Collapse();
}

// Hides the result box and the buttons whose parent is the dialog itself. The search and quit
// buttons are children of the condition box, so the direct-children lookup passes them by and they
// stay visible.
void CSearchDlg::Collapse()
{
    m_nFullHeight = height();
    m_bExpanded = false;
    m_pResultFrame->hide();
    for (QPushButton* b : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        b->hide();
    adjustSize();
}

void CSearchDlg::Expand()
{
    m_bExpanded = true;
    m_pResultFrame->show();
    for (QPushButton* b : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        b->show();
    // Each search comes through here, so the height goes back to the stored one, or to the size
    // hint if that is larger; the width is kept.
    resize(width(), qMax(m_nFullHeight, sizeHint().height()));
    update();
}

// Does not call QDialog::accept, so accepting searches and leaves the dialog open; closing goes
// through reject.
void CSearchDlg::accept()
{
    OnSearch();
}

void CSearchDlg::OnSearch()
{
    // Cleared before the signal, because a directly connected receiver may add rows during the
    // emit. A search refused for empty fields therefore also leaves an empty list.
    m_nRowCount = 0;
    m_pList->clear();
    const QString id = m_pId->text();
    const QString name = m_pName->text();
    if (id.isEmpty() && name.isEmpty()) {
        CContactBoxes::Inform(this, QStringLiteral("Talvora"), QString::fromUtf8("검색 조건을 입력 하세요!"));
        m_pId->setFocus();
        return;
    }
    CClientInfo condition;
    // Cut again after the conversion, so the record keeps to the byte limits whatever the edit
    // contains.
    condition.SetID(cp949::Cut(cp949::FromQString(id), kIdBytes));
    condition.SetClientName(cp949::Cut(cp949::FromQString(name), kNameBytes));
    emit UMSearchUser(condition);
    Expand();
}

// The ID is read back from the text of column 0 and converted to CP949; apart from the fixed
// company ID, nothing else of the found user is passed on.
void CSearchDlg::OnAddBuddy()
{
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    if (selected.isEmpty())
        return;
    CClientInfo contact;
    contact.SetID(cp949::FromQString(selected.first()->text(0)));
    contact.SetCompanyID("imho");
    emit UMAddBuddy(contact);
}

void CSearchDlg::SetResultText(const QString& text)
{
    m_pResultText->setText(text);
}

void CSearchDlg::AddResult(const CClientInfo& found)
{
    auto* item = new QTreeWidgetItem(m_pList);
    item->setText(0, cp949::ToQString(found.GetID()));
    item->setIcon(0, CContactIcons::Icon(CBuddyRowRule::SearchResultIcon(found.m_nStatus)));
    // The icon number is kept beside the picture, since it cannot be read back from the picture.
    item->setData(0, Qt::UserRole, CBuddyRowRule::SearchResultIcon(found.m_nStatus));
    item->setText(1, cp949::ToQString(found.GetClientName()));
    item->setTextAlignment(0, Qt::AlignCenter);
    item->setTextAlignment(1, Qt::AlignCenter);
    ++m_nRowCount;
}

void CSearchDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    dialogskin::PaintFrame(*this);
}
