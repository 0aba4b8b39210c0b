#pragma once

#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

class IPasswordStore;
class QCheckBox;
class QLabel;
class QLineEdit;
class QAbstractButton;
class QFrame;
class CHoverButton;

// The panel that fills the main window while the user is logged out: ID, password, "save password",
// "automatic start", log-in, close and member-join buttons and one status line. It checks the inputs,
// saves the log-in settings, enciphers the password and hands all three on (LogInRequested).
class CLogInDlg : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxInput = 19;
    static constexpr int kAutoLogInDelayMs = 1000;

    // What the panel reads of the client: the keyring (may be null), the client type and the web host.
    struct Context
    {
        IPasswordStore* passwords = nullptr;
        int cliType = 1;
        QString webHost;
    };

    // allowAutoLogIn: 1 for the panel made at program start, 0 for one made after a log-out.
    CLogInDlg(const Context& context, int allowAutoLogIn, QWidget* parent);
    ~CLogInDlg() override;

    void MoveLayout(int left, int top, int right, int bottom);
    void SetStatusText(const QString& text);
    QString StatusText() const;
    void EnableLogInButton();
    void ExternalLogIn(const QString& id, const QString& password, const QString& third);
    // Ignored while the automatic log-in is pending (pending != 0).
    void OnLogIn(int pending);
    void OnCancel();
    void OpenMemberJoinPage();

    bool IsAutoLogInPending() const { return m_bAutoLogInPending != 0; }
    bool IsSavePasswordOffered() const;

    // What the main window reads when a log-in starts.
    QString m_strID;
    QString m_strPassword;
    QString m_strEncPassword;

signals:
    // The user (or the command line) logs in: the ID and password as typed, the enciphered password.
    void LogInRequested(const QString& id, const QString& password, const QString& encPassword);
    // The close button: the program ends.
    void CloseRequested();

public:
    // The controls, for the main window's tests.
    QLineEdit* IdEdit() const { return m_pIdEdit; }
    QLineEdit* PasswordEdit() const { return m_pPasswordEdit; }
    QCheckBox* SavePasswordBox() const { return m_pSavePassword; }
    QCheckBox* AutoStartBox() const { return m_pAutoStart; }
    QAbstractButton* LogInButton() const;
    QAbstractButton* CloseButton() const;
    QAbstractButton* JoinButton() const;

    // The panel's template, 127 x 196 dialog units of the 9-point face (1.5 pixels each), placed at
    // the top and centred across a wider panel.
    static constexpr int kTemplateWidth = 190;
    static constexpr int kTemplateHeight = 294;
    // Where the template's rectangle in dialog units lands in a panel of the given width.
    static QRect TemplateRect(int panelWidth, int x, int y, int w, int h);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnInitDialog();
    void BuildControls();
    void LayoutControls();
    void OnAutoLogInTimer();
    void StartLogIn(const QString& id, const QString& password);
    QString ConnectingText() const;

    Context m_context;
    int m_bAllowAutoLogIn;
    int m_bAutoLogInPending = 0;
    QTimer m_autoLogInTimer;

    QLineEdit* m_pIdEdit = nullptr;
    QLineEdit* m_pPasswordEdit = nullptr;
    QCheckBox* m_pSavePassword = nullptr;
    QCheckBox* m_pAutoStart = nullptr;
    CHoverButton* m_pLogInButton = nullptr;
    CHoverButton* m_pCloseButton = nullptr;
    CHoverButton* m_pJoinButton = nullptr;
    QLabel* m_pIdLabel = nullptr;
    QLabel* m_pPasswordLabel = nullptr;
    QFrame* m_pSeparator = nullptr;
    QLabel* m_pStatus = nullptr;
    bool m_bSaveOffered = false;
};
