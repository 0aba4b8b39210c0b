#pragma once

#include <QDialog>

// The updater's About box: its icon, "Update 버전 1.0" and an OK button.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
