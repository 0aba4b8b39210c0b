#pragma once

#include <QDialog>

class CShellFolderTree;

// "폴더 찾아보기": picks the folder for received files.
class CFolderChooserDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CFolderChooserDlg(QWidget* parent = nullptr, const QString& startFolder = QString());

    // The chosen folder ending with "/"; empty after cancel or without a selection.
    QString GetPath() const { return m_strPath; }
    CShellFolderTree* Tree() const { return m_pTree; }

    void accept() override;
    void reject() override;

private:
    CShellFolderTree* m_pTree = nullptr;
    QString m_strPath;
};
