#pragma once

#include "conversations/CFileTransfer.h"
#include "conversations/CSendFileInfo.h"

#include <QBasicTimer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class CPercentProgressCtrl;
class IFileTransferHost;
class QLabel;

// The small window of one file transfer inside its IM window: the file name, the size or progress
// text, a progress bar and a tooltip with speed and times. It runs its end of the transfer through
// its CFileTransfer and reports to its host (IFileTransferHost). Its pop-up menu cancels the transfer
// and, while receiving, opens the received-files folder.
class CFileTransferDlg : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kProgressRange = 1000;
    static constexpr int kTimerMs = 500;

    CFileTransferDlg(IFileTransferHost& host, QWidget* parent = nullptr);
    ~CFileTransferDlg() override;

    // Set-up, in this order: the mode (CFileTransfer::kSending or kReceiving) and the receive folder.
    void SetMode(int mode, const QString& receiveFolder);
    void SetKey(std::uint32_t key) { m_transfer.SetKey(key); }
    std::uint32_t Key() const { return m_transfer.Key(); }
    // Receiving: the offer.
    void SetFile(const QString& name, std::uint32_t size);
    void SetPeer(const QString& ip, std::uint16_t port, bool natFlag)
    {
        m_transfer.SetPeer(ip, port, natFlag);
    }
    // The own ID and address; waitForPeer (receiving) when the own NetworkState is not 1.
    void SetLocal(const QString& ownID, const QString& ownIp, bool waitForPeer = false)
    {
        m_transfer.SetLocal(ownID, ownIp, waitForPeer);
    }
    // Sending one file chosen in a file dialog that opens in the receive folder: 1, or 0 when the
    // dialog was cancelled or the file cannot be sent (the transfer then ends).
    int ChooseFile();
    // Sending dropped files: 1, or 0 when one of them cannot be sent (the transfer then ends).
    int AddFiles(const std::vector<CSendFileInfo>& files);
    std::uint16_t StartListen() { return m_transfer.StartListen(); }
    std::uint32_t TotalSize() const { return m_transfer.TotalSize(); }
    QString FileNameText() const;
    // The current file's own name (the first file's until the transfer starts): the name an offer
    // and the messages of this transfer carry.
    QString FileName() const { return m_transfer.CurrentName(); }
    // The offer's size in this window's own format.
    QString SizeText() const;
    void Place(const QRect& rect);

    // Receiving, on the user's acceptance; the outcome goes to the host's OnFileTransferAccepted.
    void ConnectToSender() { m_transfer.ConnectToSender(); }
    // Sending, on the Ack: flag when the receiver's NetworkState is not 1.
    void StartTransfer(const QString& ip, std::uint16_t port, bool flag)
    {
        m_transfer.StartTransfer(ip, port, flag);
    }
    void EndTransfer() { m_transfer.EndTransfer(); }

    void OpenReceiveFolder() const;
    // The progress step of the window's timer.
    void OnTimer();

    const CFileTransfer& Transfer() const { return m_transfer; }
    CFileTransfer& Transfer() { return m_transfer; }
    QString NameLabelText() const;
    QString SizeLabelText() const;
    int ProgressPos() const;

protected:
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ConnectTransfer();
    void ShowFailure(const QString& text);
    void ShowFile(const QString& name, const QString& sizeText);

    IFileTransferHost& m_host;
    CFileTransfer m_transfer;
    QString m_strReceiveFolder;
    QLabel* m_pNameText;
    QLabel* m_pSizeText;
    CPercentProgressCtrl* m_pProgress;
    QBasicTimer m_timer;
    QString m_strToolTip;
};
