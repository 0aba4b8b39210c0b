#include "browser/CFavoriteWnd.h"

#include "browser/BrowserBitmaps.h"
#include "browser/CFavoriteView.h"
#include "browser/CInternetShortcut.h"

#include <QDesktopServices>
#include <QDir>
#include <QInputDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

CFavoriteWnd::CFavoriteWnd(QWidget* parent)
    : QWidget(parent), m_pToolBar(new QToolBar(this)), m_pView(new CFavoriteView(this))
{
    m_pToolBar->setIconSize(QSize(70, 25));
    m_pToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    QAction* add = m_pToolBar->addAction(QIcon(BrowserBitmaps::Cell(150, 0, 70)), QStringLiteral("추가"));
    QAction* organize =
        m_pToolBar->addAction(QIcon(BrowserBitmaps::Cell(150, 1, 70)), QStringLiteral("정리"));
    add->setData(32013);
    organize->setData(32014);
    connect(add, &QAction::triggered, this, &CFavoriteWnd::OnAddFavorite);
    connect(organize, &QAction::triggered, this, &CFavoriteWnd::OnOrganizeFavorites);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, kCaptionHeight, 2, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pToolBar);
    layout->addWidget(m_pView, 1);
}

QRect CFavoriteWnd::CloseArea() const
{
    return QRect(width() - 16, 1, 15, 12);
}

// The band: the caption bitmap's title at the left, its middle stretched across, its close box right.
void CFavoriteWnd::paintEvent(QPaintEvent*)
{
    const QPixmap caption = BrowserBitmaps::Load(151);
    if (caption.isNull())
        return;
    QPainter p(this);
    const int h = kCaptionHeight;
    p.drawPixmap(QRect(0, 0, 55, h), caption, QRect(0, 0, 55, h));
    for (int x = 55; x <= width() - 20; x += 10)
        p.drawPixmap(QRect(x, 0, 10, h), caption, QRect(70, 0, 10, h));
    p.drawPixmap(QRect(width() - 20, 0, 20, h), caption, QRect(168, 0, 20, h));
}

void CFavoriteWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && CloseArea().contains(event->position().toPoint()))
        emit CloseFavorites();
    QWidget::mouseReleaseEvent(event);
}

void CFavoriteWnd::OnAddFavorite()
{
    const QString address = m_addressSource ? m_addressSource() : QString();
    if (address.isEmpty())
        return;
    auto* dialog = new QInputDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("즐겨찾기 추가"));
    dialog->setLabelText(QStringLiteral("이름:"));
    dialog->setTextValue(CInternetShortcut::ProposedName(address));
    connect(dialog, &QInputDialog::textValueSelected, this,
            [this, address](const QString& name) { AddFavorite(name, address); });
    dialog->open();
}

void CFavoriteWnd::AddFavorite(const QString& name, const QString& address)
{
    const QString fileName = CInternetShortcut::SafeFileName(name);
    const QString folder = m_pView->FavPath();
    if (fileName.isEmpty() || folder.isEmpty() || !QDir().mkpath(folder))
        return;
    const QString file = fileName + QStringLiteral(".url");
    const QString path = QDir(folder).filePath(file);
    if (CInternetShortcut::Write(path, address))
        m_pView->AddFavoriteItem(path, file, address);
}

// The favourites folder opens in the desktop's file manager.
void CFavoriteWnd::OnOrganizeFavorites()
{
    const QString folder = m_pView->FavPath();
    if (!folder.isEmpty() && QDir().mkpath(folder))
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
