/*
 * Builds a fixed-size dialog around a folder tree and hands back the path selected when it was
 * accepted. Both buttons go through the overrides, which set or clear m_strPath before the base
 * class ends the dialog, so the path is settled when the caller sees the result.
 */
#include "ui/CFolderChooserDlg.h"

#include "ui/CShellFolderTree.h"
#include "ui/DialogUnits.h"

#include <QLabel>
#include <QPushButton>

CFolderChooserDlg::CFolderChooserDlg(QWidget* parent, const QString& startFolder) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("폴더 찾아보기"));
    const QFontMetrics fm(font());
    auto* label = new QLabel(QStringLiteral("받은 파일을 저장할 폴더를 선택하세요"), this);
    label->setGeometry(DialogUnits::ToPixels(fm, 3, 4, 191, 9));
    m_pTree = new CShellFolderTree(this);
    m_pTree->setGeometry(DialogUnits::ToPixels(fm, 3, 17, 193, 149));
    // Without a start folder Init is not called, and the tree stays as its constructor left it.
    if (!startFolder.isEmpty())
        m_pTree->Init(startFolder);
    auto* ok = new QPushButton(QStringLiteral("확인"), this);
    ok->setGeometry(DialogUnits::ToPixels(fm, 93, 169, 47, 16));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("취소"), this);
    cancel->setGeometry(DialogUnits::ToPixels(fm, 146, 169, 47, 16));
    connect(ok, &QPushButton::clicked, this, &CFolderChooserDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CFolderChooserDlg::reject);
    setFixedSize(DialogUnits::ToPixelsX(fm, 199), DialogUnits::ToPixelsY(fm, 187));
}

void CFolderChooserDlg::accept()
{
    const QModelIndexList selected = m_pTree->selectionModel()->selectedIndexes();
    m_strPath = selected.isEmpty() ? QString() : m_pTree->GetItemPath(selected.first());
    QDialog::accept();
}

void CFolderChooserDlg::reject()
{
    // Drops a path left by an earlier accept if the dialog is shown again.
    m_strPath.clear();
    QDialog::reject();
}
