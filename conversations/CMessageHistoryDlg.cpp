/*
 * Shows the stored chat records of one peer on three tabs, sent, received and all, and lets the
 * user save or delete them. While opening, the dialog registers itself as the viewer of the
 * history store, which calls back once per record during ReadHistory. AddRecord collects the
 * records as pending text per tab, and FillView moves that text into a view when its tab is shown.
 * The history object is held by reference and must outlive the dialog.
 */
#include "conversations/CMessageHistoryDlg.h"

#include "common/Cp949.h"
#include "conversations/CMessageHistory.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextCursor>
#include <QVBoxLayout>

CMessageHistoryDlg::CMessageHistoryDlg(CMessageHistory& history, std::string peerId, QWidget* parent)
    : QDialog(parent), m_history(history), m_strPeerID(std::move(peerId))
{
    setWindowTitle(QStringLiteral("Message History"));
    auto* layout = new QVBoxLayout(this);
    m_pTabs = new QTabBar(this);
    layout->addWidget(m_pTabs);
    // A reference to the pointer, so the assignment fills m_views itself.
    for (QPlainTextEdit*& view : m_views) {
        view = new QPlainTextEdit(this);
        view->setReadOnly(true);
        view->setUndoRedoEnabled(false);
        layout->addWidget(view);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_pSave = new QPushButton(QStringLiteral("저  장"), this);
    m_pDelete = new QPushButton(QStringLiteral("Delete All"), this);
    auto* close = new QPushButton(QStringLiteral("닫 기"), this);
    for (QPushButton* b : {m_pSave, m_pDelete, close}) {
        // Stops Enter from pressing one of these buttons, Delete All among them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(m_pSave, &QPushButton::clicked, this, &CMessageHistoryDlg::OnSave);
    connect(m_pDelete, &QPushButton::clicked, this, &CMessageHistoryDlg::OnDeleteAll);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(348, 300);
    // Comes last, as it uses the tabs, views and buttons created above.
    OnInitDialog();
}

void CMessageHistoryDlg::OnInitDialog()
{
    m_pTabs->addTab(QStringLiteral("보낸 메시지"));
    m_pTabs->addTab(QStringLiteral("받은 메시지"));
    m_pTabs->addTab(QStringLiteral("전체 메시지"));
    m_pTabs->setCurrentIndex(kSentTab);
    // Called directly because the signal is connected only afterwards; adding the first tab would
    // otherwise already trigger it.
    OnTabChanged(kSentTab);
    connect(m_pTabs, &QTabBar::currentChanged, this, &CMessageHistoryDlg::OnTabChanged);
    // Disabled before the read, since AddRecord enables both buttons with the first record; a peer
    // without records leaves them off.
    m_pSave->setEnabled(false);
    m_pDelete->setEnabled(false);
    // Records read at opening are gathered and put into the shown view in one edit.
    m_bLoading = true;
    m_history.SetViewerWnd(this);
    m_history.ReadHistory(m_strPeerID);
    m_history.SetViewerWnd(nullptr); // the store never calls a closed viewer
    m_bLoading = false;
    // Fills only the tab in front; the others wait in m_pending until OnTabChanged shows them.
    FillView(m_pTabs->currentIndex());
}

void CMessageHistoryDlg::OnTabChanged(int index)
{
    // QTabBar reports -1 when it has no current tab.
    if (index < 0) {
        return;
    }
    FillView(index);
    for (int i = 0; i < 3; ++i) {
        m_views[i]->setVisible(i == index);
    }
}

void CMessageHistoryDlg::FillView(int tab) const
{
    if (tab < 0 || tab > kAllTab || m_pending[tab].isEmpty()) {
        return;
    }
    Append(m_views[tab], m_pending[tab]);
    // Cleared once shown, or the next call would append the same records again.
    m_pending[tab].clear();
}

// Inserts at the end as is, because the records bring their own line breaks; the final cursor move
// scrolls to the newest one.
void CMessageHistoryDlg::Append(QPlainTextEdit* view, const QString& records)
{
    QTextCursor cursor(view->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(records);
    view->moveCursor(QTextCursor::End);
}

void CMessageHistoryDlg::AddRecord(Tab tab, std::string_view record)
{
    // A record ends in CR LF; the views keep one paragraph per line.
    QString text = cp949::ToQString(record);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_pending[tab] += text;
    // Each record is also added here in the order it arrives, which keeps sent and received ones
    // interleaved on the third tab.
    m_pending[kAllTab] += text;
    // A received record that arrives while the sent tab is in front stays pending until its tab is
    // opened.
    if (!m_bLoading && (m_pTabs->currentIndex() == tab || m_pTabs->currentIndex() == kAllTab)) {
        FillView(m_pTabs->currentIndex());
    }
    m_pSave->setEnabled(true);
    m_pDelete->setEnabled(true);
}

void CMessageHistoryDlg::UMAddSentMessage(std::string_view record)
{
    AddRecord(kSentTab, record);
}

void CMessageHistoryDlg::UMAddReceivedMessage(std::string_view record)
{
    AddRecord(kReceivedTab, record);
}

void CMessageHistoryDlg::OnDeleteAll()
{
    m_history.DeleteHistory(m_strPeerID);
    for (int i = 0; i < 3; ++i) {
        // Pending text has to go as well, or a tab not opened so far would later show the deleted
        // records.
        m_pending[i].clear();
        m_views[i]->clear();
    }
    m_pSave->setEnabled(false);
    m_pDelete->setEnabled(false);
}

// The check is case-sensitive: "log" becomes "log.txt" and "log.TXT" becomes "log.TXT.txt".
QString CMessageHistoryDlg::SaveFileName(const QString& chosen)
{
    return chosen.endsWith(QStringLiteral(".txt"), Qt::CaseSensitive) ? chosen
                                                                      : chosen + QStringLiteral(".txt");
}

bool CMessageHistoryDlg::SaveTo(const QString& path) const
{
    QString text = View(kAllTab)->toPlainText();
    // Tested before the file is opened, because opening with Truncate would already empty an
    // existing one.
    if (text.isEmpty()) {
        return false;
    }
    // The view returns bare line feeds, so the CR LF that AddRecord reduced is put back for the
    // file.
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const std::string bytes = cp949::FromQString(text);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    return file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

void CMessageHistoryDlg::OnSave()
{
    // The platform dialog asks before an existing file is overwritten.
    const QString chosen = QFileDialog::getSaveFileName(this, QString(), QStringLiteral("*.txt"),
                                                        QStringLiteral("Text files (*.txt)"));
    // An empty name means the user cancelled the dialog.
    if (!chosen.isEmpty()) {
        SaveTo(SaveFileName(chosen));
    }
}
