#pragma once

#include <QString>
#include <QWidget>

class CNumberEdit;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// "일반 설정", the options dialog's first page: notification popups, always on top, auto-away and its
// delay in minutes, the folder for received files and the nickname others see. It reads the settings
// when it starts and, on the dialog's OK, writes each value that changed.
class CGeneralPage : public QWidget
{
    Q_OBJECT
public:
    // The auto-away delay the spin offers, in minutes.
    static constexpr int kMinWaitTime = 1;
    static constexpr int kMaxWaitTime = 500;
    static constexpr int kMaxNickName = 255;

    // nickEditable: the user is logged in, so the nickname can change.
    CGeneralPage(int nickEditable, const QString& nickName, QWidget* parent = nullptr);

    void OnInitDialog();
    // The minutes field holds 1 to 500, or auto-away is off.
    bool IsWaitTimeValid() const;
    // A box says what the field takes, and the field takes the focus.
    void RefuseWaitTime();
    void Save();

    QCheckBox* DefaultPopupCheck() const { return m_pDefaultPopup; }
    QCheckBox* AlwaysAboveCheck() const { return m_pAlwaysAbove; }
    QCheckBox* WaitTimeCheck() const { return m_pWaitTimeCheck; }
    CNumberEdit* WaitTimeEdit() const { return m_pWaitTime; }
    QToolButton* SpinUp() const { return m_pSpinUp; }
    QToolButton* SpinDown() const { return m_pSpinDown; }
    QLineEdit* FolderEdit() const { return m_pFolder; }
    QPushButton* FolderButton() const { return m_pFolderButton; }
    QLineEdit* NickNameEdit() const { return m_pNickName; }

    int m_bDefaultPopup = 1;
    int m_bAlwaysAbove = 1;
    int m_bWaitTimeCheck = 1;
    int m_nWaitTime = 10;
    QString m_strReceiveFilePath;
    QString m_strNickName;
    int m_bNickEditable = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void EnableWaitTime(bool on);
    void StepWaitTime(int step);
    void OnFolderButton();
    // The minutes as typed, or 0 when the field holds no number.
    int TypedWaitTime() const;

    QCheckBox* m_pDefaultPopup;
    QCheckBox* m_pAlwaysAbove;
    QCheckBox* m_pWaitTimeCheck;
    CNumberEdit* m_pWaitTime;
    QToolButton* m_pSpinUp;
    QToolButton* m_pSpinDown;
    QLineEdit* m_pFolder;
    QPushButton* m_pFolderButton;
    QLineEdit* m_pNickName;
};
