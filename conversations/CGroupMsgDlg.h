#pragma once

#include "common/CClientInfo.h"
#include "common/CFontInfo.h"

#include <QDialog>
#include <QString>

#include <vector>

class IGroupMsgSender;
class QAbstractButton;
class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;

// Writes one message, in one font, to the members of a contact group. Modeless; several may be open
// at once. Sending hands recipients, text and font to the sender and closes the window, which then
// deletes itself.
class CGroupMsgDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxChars = 200;
    static constexpr std::size_t kMaxTextBytes = 511;
    enum ControlId
    {
        kBold = 1020,
        kItalic = 1021,
        kUnderline = 1022,
    };

    // Members without an ID are skipped and a member listed twice is kept once.
    CGroupMsgDlg(IGroupMsgSender& sender, const QString& groupName, const std::vector<CClientInfo>& members);

    const CFontInfo& GetFont() const { return m_font; }
    const std::vector<CClientInfo>& Recipients() const { return m_recipients; }
    QString GetTitleText() const { return m_strTitle; }

    // The controls, for the window's owner and tests.
    QTextEdit* TextEdit() const { return m_pText; }
    QComboBox* FaceBox() const { return m_pFaceBox; }
    QComboBox* SizeBox() const { return m_pSizeBox; }
    QAbstractButton* ToggleButton(ControlId id) const;
    QAbstractButton* ColorButton() const { return m_pColor; }
    QPushButton* SendButton() const { return m_pSend; }

    void OnToggle(int controlId);
    void OnColorSelected(quint32 colorRef);
    void OnOK();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateControls();
    void LayoutControls();
    void OnFaceChanged(int index);
    void OnSizeChanged(int index);
    void OnTextChanged();
    void ApplyFont();
    void ShowToggleState(int controlId, bool on);

    IGroupMsgSender& m_sender;
    QString m_strTitle;
    std::vector<CClientInfo> m_recipients;
    CFontInfo m_font;
    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    QRect m_band;

    QWidget* m_pTitle = nullptr;
    QTextEdit* m_pText = nullptr;
    QLabel* m_pFaceLabel = nullptr;
    QLabel* m_pSizeLabel = nullptr;
    QComboBox* m_pFaceBox = nullptr;
    QComboBox* m_pSizeBox = nullptr;
    QAbstractButton* m_pBold = nullptr;
    QAbstractButton* m_pItalic = nullptr;
    QAbstractButton* m_pUnderline = nullptr;
    QAbstractButton* m_pColor = nullptr;
    QPushButton* m_pSend = nullptr;
};
