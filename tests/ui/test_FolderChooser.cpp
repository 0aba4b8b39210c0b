/*
 * Checks the paths that the folder tree and the chooser dialog hand out, using real folders in a
 * temporary directory. The tree turns a folder into an index and back into a path with one closing
 * separator. The dialog passes on the selected path after accept and an empty one otherwise.
 */
#include "ui/CFolderChooserDlg.h"
#include "ui/CShellFolderTree.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ShellFolderTree, ItemPathsEndWithOneSeparator)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // Resolves symbolic links in the temporary path, because the results are compared as plain
    // strings.
    const QString base = QDir(temp.path()).canonicalPath();
    ASSERT_TRUE(QDir(base).mkpath(QStringLiteral("x/Download")));
    CShellFolderTree tree;
    tree.Init(base);

    struct Case
    {
        QString folder;
        QString expected;
    } const cases[] = {
        {QStringLiteral("/"), QStringLiteral("/")},
        {base + QStringLiteral("/x/Download"), base + QStringLiteral("/x/Download/")},
        {base + QStringLiteral("/x/"), base + QStringLiteral("/x/")},
    };
    // The root must stay "/" and not become "//", and a folder named with or without its closing
    // separator must come back with exactly one.
    for (const Case& c : cases) {
        const QModelIndex index = tree.IndexOf(c.folder);
        ASSERT_TRUE(index.isValid()) << c.folder.toStdString();
        EXPECT_EQ(tree.GetItemPath(index), c.expected);
    }
    EXPECT_TRUE(tree.GetItemPath(QModelIndex()).isEmpty());
}

TEST(FolderChooser, OkGivesTheSelectedFolderCancelGivesNothing)
{
    QTemporaryDir temp;
    const QString base = QDir(temp.path()).canonicalPath();
    ASSERT_TRUE(QDir(base).mkpath(QStringLiteral("Download")));
    const QString download = base + QStringLiteral("/Download");

    CFolderChooserDlg ok(nullptr, download);
    EXPECT_EQ(ok.windowTitle(), QStringLiteral("폴더 찾아보기"));
    ok.Tree()->setCurrentIndex(ok.Tree()->IndexOf(download));
    // Calling accept directly ends the dialog without running its event loop, so the test needs no
    // user.
    ok.accept();
    EXPECT_EQ(ok.GetPath(), download + QStringLiteral("/"));

    CFolderChooserDlg cancelled(nullptr, download);
    cancelled.reject();
    EXPECT_TRUE(cancelled.GetPath().isEmpty());

    CFolderChooserDlg none(nullptr, download);
    // Accepting isn't enough to get a path. With the selection cleared the result is empty, even
    // though a start folder was given.
    none.Tree()->selectionModel()->clearSelection();
    none.accept();
    EXPECT_TRUE(none.GetPath().isEmpty());
}

} // namespace
