#pragma once

#include <QDialog>

class QLabel;
class QRadioButton;

// Tells the user that another user added him and asks whether to add that user back or to block
// him. Only OK with "add back" counts as adding back; every other ending is a refusal.
class CAddRequestDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAddRequestDlg(QWidget* parent = nullptr);

    // requesterId is shown as plain text: the server supplies it.
    void SetRequest(const QString& requesterId, int clientType);
    QString RequesterID() const { return m_strRequesterID; }
    int ClientType() const { return m_nClientType; }
    int AddBack() const { return m_bAddBack; }
    // 1 when the dialog ended with OK and "add back" chosen.
    bool IsAddBackAccepted() const { return result() == QDialog::Accepted && m_bAddBack; }

    QLabel* TextLabel() const { return m_pText; }
    QRadioButton* AddBackRadio() const { return m_pAddBack; }
    QRadioButton* BlockRadio() const { return m_pBlock; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_pText;
    QRadioButton* m_pAddBack;
    QRadioButton* m_pBlock;
    QString m_strRequesterID;
    int m_nClientType = 0;
    int m_bAddBack = 1;
};
