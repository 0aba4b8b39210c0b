#pragma once

#include "conversations/IMessageHistoryViewer.h"

#include <QDialog>
#include <QString>

#include <string>

class CMessageHistory;
class QPushButton;
class QTabBar;
class QPlainTextEdit;

// The chat history with one contact in three views (sent, received, all), with "Delete All" and
// saving the whole history as a text file. Filled from the store when it is made; run modally.
class CMessageHistoryDlg : public QDialog, public IMessageHistoryViewer
{
    Q_OBJECT
public:
    enum Tab
    {
        kSentTab = 0,
        kReceivedTab = 1,
        kAllTab = 2,
    };

    // peerId is the contact's CP949 log-in ID; the store must outlive the dialog.
    CMessageHistoryDlg(CMessageHistory& history, std::string peerId, QWidget* parent = nullptr);

    void UMAddSentMessage(std::string_view record) override;
    void UMAddReceivedMessage(std::string_view record) override;

    void OnDeleteAll();
    // Asks for a file name and saves the all view there.
    void OnSave();
    // The name a chosen path is saved under: ".txt" is appended unless it already ends in ".txt"
    // (case-sensitive).
    static QString SaveFileName(const QString& chosen);
    // Writes the all view as CP949 text with CR LF line ends. An empty view writes no file; false
    // then and when the file cannot be written.
    bool SaveTo(const QString& path) const;

    QTabBar* Tabs() const { return m_pTabs; }
    // The view of a tab, with every record read so far.
    QPlainTextEdit* View(Tab tab) const
    {
        FillView(tab);
        return m_views[tab];
    }
    QPushButton* SaveButton() const { return m_pSave; }
    QPushButton* DeleteButton() const { return m_pDelete; }

private:
    void OnInitDialog();
    void OnTabChanged(int index);
    static void Append(QPlainTextEdit* view, const QString& records);
    void AddRecord(Tab tab, std::string_view record);
    // Puts the records waiting for the tab into its view.
    void FillView(int tab) const;

    CMessageHistory& m_history;
    std::string m_strPeerID;
    QTabBar* m_pTabs = nullptr;
    QPlainTextEdit* m_views[3] = {};
    QPushButton* m_pSave = nullptr;
    QPushButton* m_pDelete = nullptr;
    // Records not yet in their view: a view is filled when its tab is first shown (or read), so that
    // opening a long history lays out one view, not three.
    mutable QString m_pending[3];
    bool m_bLoading = false;
};
