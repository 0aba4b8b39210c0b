#pragma once

#include <QDialog>

class QLabel;

// The About box: the product's name and version, and the sound device in use.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    CAboutDlg(const QString& soundDeviceID, QWidget* parent = nullptr);

    QLabel* SoundLine() const { return m_pSound; }

private:
    QLabel* m_pSound;
};
