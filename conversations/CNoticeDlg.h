#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>

class QLabel;

// A small topmost question box with OK and Cancel that answers Cancel by itself after a number of
// seconds. Keyed by the caller's id (the ConfID of a conference invitation).
class CNoticeDlg : public QDialog
{
    Q_OBJECT
public:
    enum Result
    {
        IDOK = 1,
        IDCANCEL = 2,
    };

    // owner is not used: the box is a window of its own, as the main window's boxes are.
    CNoticeDlg(QWidget* owner, const QString& text, int seconds, int id);

    int GetID() const { return m_nID; }
    const QString& GetText() const { return m_strText; }
    // The answer once closed: IDOK or IDCANCEL.
    int GetAnswer() const { return result() == QDialog::Accepted ? IDOK : IDCANCEL; }
    // Closes the box as if Cancel had been pressed (also from outside).
    void OnCancel() { reject(); }
    // The time-out in ms, seconds x 1000 unless a test sets another.
    void SetTimeoutMs(int ms) { m_timer.setInterval(ms); }
    QLabel* TextLabel() const { return m_pText; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_strText;
    int m_nSeconds;
    int m_nID;
    QLabel* m_pText = nullptr;
    QTimer m_timer; // timer 1
};
