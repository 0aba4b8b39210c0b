#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

// "나의 대화면 변경창": the user types the nickname others see. The text starts as m_strNickName and,
// after OK, holds what was typed, untrimmed.
class CNickNameDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxNickName = 255;
    // COLORREF 0xFFF3F1 of the dialog and its controls.
    static constexpr unsigned kBackground = 0xFFF3F1;

    explicit CNickNameDlg(QWidget* parent = nullptr);

    QLineEdit* NickNameEdit() const { return m_pEdit; }

    QString m_strNickName;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* m_pEdit;
};
