#pragma once

#include "common/CClientInfo.h"

#include <QDialog>
#include <QTimer>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The modeless "사용자 추가" window: asks for an ID and sends the add request through the main
// window, blinking a waiting text until the main window puts the answer in with SetResult.
class CAddBuddyDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kBlinkTimerMs = 500;
    static constexpr int kIdBytes = 19;

    // send: the main window's add-favourite sender; 1 when the request went out.
    using AddSender = std::function<int(const CClientInfo&)>;

    explicit CAddBuddyDlg(AddSender send, QWidget* parent = nullptr);

    void SetPosition(int x, int y, int fallbackX);
    void SetResult(const QString& text);
    void OnAdd();
    // One step of the blink timer.
    void OnBlink();

    bool IsWaiting() const { return m_blink.isActive(); }
    QLineEdit* IdEdit() const { return m_pId; }
    QLabel* StatusLabel() const { return m_pStatus; }
    QPushButton* AddButton() const { return m_pAdd; }
    QTimer& BlinkTimer() { return m_blink; }
    // The blink phase is one value for the whole program.
    static int& BlinkPhase();

signals:
    // Closing: the main window destroys the dialog (UMDialogDestroy with 14).
    void UMDialogDestroy(int kind);
    // The hand-over to the search dialog (command 32848); connect it queued.
    void SearchRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    AddSender m_send;
    QLabel* m_pStatus;
    QLineEdit* m_pId;
    QPushButton* m_pAdd;
    QString m_strID;
    QTimer m_blink;
};
