#include "browser/CMainFrame.h"

#include "browser/CAddressBar.h"
#include "browser/CFavoriteView.h"
#include "browser/CFavoriteWnd.h"
#include "browser/CHideSplitter.h"
#include "browser/CHoverButton.h"
#include "browser/CMainToolBar.h"
#include "browser/CMorvaneBrowserView.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    BuildControls();
    BuildKeys();
    connect(&m_link, &CEbsLink::EbsMessage, this, &CMainFrame::OnEbsMessage);
    // The peer's close ends this browser once the socket's handler has returned.
    connect(&m_link, &CEbsLink::EbsPeerClose, this, &QWidget::close, Qt::QueuedConnection);
    connect(&m_messenger, &CMessengerLink::CloseRequested, this, &QWidget::close);
}

CMainFrame::~CMainFrame()
{
    m_pView->disconnect(this);
    m_link.CloseEbsLink();
}

void CMainFrame::BuildControls()
{
    m_pToolBar = new CMainToolBar(this);
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    connect(m_pToolBar, &CMainToolBar::CommandTriggered, this, &CMainFrame::OnCommand);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pAddressBar = new CAddressBar(central);
    layout->addWidget(m_pAddressBar);
    m_pSplitter = new CHideSplitter(Qt::Horizontal, central);
    m_pFavoriteWnd = new CFavoriteWnd(m_pSplitter);
    m_pView = new CMorvaneBrowserView(m_pSplitter);
    m_pSplitter->addWidget(m_pFavoriteWnd);
    m_pSplitter->addWidget(m_pView);
    m_pSplitter->setChildrenCollapsible(false);
    m_pSplitter->setStretchFactor(1, 1);
    layout->addWidget(m_pSplitter, 1);
    setCentralWidget(central);

    m_pView->SetSender([this](const QByteArray& message) { return m_bMaster ? SendEbs(message) : 0; });
    connect(m_pView, &QWebEngineView::loadFinished, this, &CMainFrame::OnDocumentComplete);
    connect(m_pAddressBar->AddressBox()->lineEdit(), &QLineEdit::returnPressed, this,
            &CMainFrame::NavigateFromAddressBar);
    connect(m_pAddressBar->MasterButton(), &QAbstractButton::clicked, this, &CMainFrame::OnGiveMaster);
    connect(m_pFavoriteWnd->View(), &CFavoriteView::NavigateTo, this, &CMainFrame::NavigateTo);
    connect(m_pFavoriteWnd, &CFavoriteWnd::CloseFavorites, this, &CMainFrame::OnCloseFavorites);
    m_pFavoriteWnd->SetAddressSource([this] { return GetAddressText(); });
}

void CMainFrame::BuildKeys()
{
    const auto key = [this](const QKeySequence& sequence, auto handler) {
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, handler);
    };
    key(QKeySequence(Qt::ALT | Qt::Key_Left), [this] { m_pView->OnGoBack(); });
    key(QKeySequence(Qt::ALT | Qt::Key_Right), [this] { m_pView->OnGoForward(); });
    key(QKeySequence(Qt::ALT | Qt::Key_Home), [this] { m_pView->OnGoHome(); });
    key(QKeySequence(Qt::Key_Escape), [this] { m_pView->OnStop(); });
    key(QKeySequence(Qt::Key_F5), [this] { m_pView->OnRefresh(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_N), [] {}); // no new window
    key(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { OnFilePrint(); });
    key(QKeySequence(Qt::ALT | Qt::Key_D), [this] {
        m_pAddressBar->AddressBox()->setFocus(Qt::ShortcutFocusReason);
        m_pAddressBar->AddressBox()->lineEdit()->selectAll();
    });
}

void CMainFrame::OnCreate(const CEbsStartInfo& info, const QString& favoritesFolder)
{
    setWindowTitle(QStringLiteral("Talvora Browser"));
    m_pSplitter->HideColumn(0);
    m_bFavoritesShown = false;
    resize(800, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(400, 300));
    }
    m_pSplitter->setSizes({160, 640}); // the favourites take a fifth of the width when shown
    show();

    SetMaster(info.m_bMaster);
    m_messenger.Open(info.m_hMessengerWnd);
    m_link.SetStartInfo(info);
    if (!m_link.CreateEbsSocket(info.m_bListen))
        ShowBox(QStringLiteral("Ebs socket connected failed"));

    m_pFavoriteWnd->View()->SetFavPath(favoritesFolder);
    m_pFavoriteWnd->View()->OnInitialUpdate();
}

void CMainFrame::SetHomeURL(const QString& url)
{
    m_pView->SetHomeURL(url);
}

void CMainFrame::SetSearchURL(const QString& url)
{
    m_pView->SetSearchURL(url);
}

void CMainFrame::SetMaster(bool master)
{
    m_bMaster = master;
    m_pView->SetMaster(master);
    emit RoleChanged(master);
}

void CMainFrame::OnCommand(int command)
{
    switch (command) {
    case CMainToolBar::ID_FILE_OPEN:
        OnFileOpen();
        break;
    case CMainToolBar::ID_GO_BACK:
        m_pView->OnGoBack();
        break;
    case CMainToolBar::ID_GO_FORWARD:
        m_pView->OnGoForward();
        break;
    case CMainToolBar::ID_VIEW_STOP:
        m_pView->OnStop();
        break;
    case CMainToolBar::ID_VIEW_REFRESH:
        m_pView->OnRefresh();
        break;
    case CMainToolBar::ID_GO_START_PAGE:
        m_pView->OnGoHome();
        break;
    case CMainToolBar::ID_GO_SEARCH:
        m_pView->OnGoSearch();
        break;
    case CMainToolBar::ID_FAVORITES:
        OnToggleFavorites();
        break;
    default:
        break;
    }
}

void CMainFrame::OnToggleFavorites()
{
    if (m_bFavoritesShown)
        m_pSplitter->HideColumn(0);
    else
        m_pSplitter->ShowColumn(0);
    m_bFavoritesShown = !m_bFavoritesShown;
    m_pToolBar->Action(CMainToolBar::ID_FAVORITES)->setChecked(m_bFavoritesShown);
}

void CMainFrame::OnCloseFavorites()
{
    if (m_bFavoritesShown)
        OnToggleFavorites();
}

QString CMainFrame::GetAddressText() const
{
    return m_pAddressBar->AddressBox()->currentText();
}

// Master only; nothing is sent: the peer cannot open this side's files.
void CMainFrame::OnFileOpen()
{
    if (!m_bMaster)
        return;
    auto* dialog = new QFileDialog(this, QString(), QString(), QStringLiteral("HTML Files (*.htm *.html)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::ReadOnly);
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& path) { m_pView->load(QUrl::fromLocalFile(path)); });
    dialog->open();
}

void CMainFrame::OnFilePrint()
{
    if (m_printer)
        return; // one page at a time
    m_printer = std::make_unique<QPrinter>();
    auto* dialog = new QPrintDialog(m_printer.get(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this](int result) {
        if (result != QDialog::Accepted) {
            m_printer.reset();
            return;
        }
        connect(
            m_pView, &QWebEngineView::printFinished, this, [this] { m_printer.reset(); },
            Qt::SingleShotConnection);
        m_pView->print(m_printer.get());
    });
    dialog->open();
}

void CMainFrame::OnDocumentComplete(bool)
{
    m_strCurrentURL = m_pView->url().toString();
    m_pAddressBar->AddressBox()->setEditText(m_strCurrentURL);
}

// The master's size goes to the slave; neither side is narrower than 640.
void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_bMaster)
        SendEbs(ebs::Pair(EBS_FRAME_SIZE, width(), height()));
    if (width() < kMinWidth)
        resize(kMinWidth, height());
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !m_bMaster)
        return;
    const auto before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    const QPoint at = pos();
    const auto word = [](int v) { return static_cast<std::int32_t>(static_cast<std::uint16_t>(v)); };
    if (isMinimized())
        SendEbs(ebs::Pair(EBS_MINIMIZE, word(at.x()), word(at.y())));
    else if (isMaximized())
        SendEbs(ebs::Pair(EBS_MAXIMIZE, word(at.x()), word(at.y())));
    else if (before & (Qt::WindowMinimized | Qt::WindowMaximized))
        SendEbs(ebs::Pair(EBS_RESTORE, word(at.x()), word(at.y())));
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    OnDestroy();
    event->accept();
}

// Every way the window ends tells the messenger and the peer, once.
void CMainFrame::OnDestroy()
{
    if (m_bClosing)
        return;
    m_bClosing = true;
    m_messenger.SetClosing();
    m_messenger.SendToMessenger(CEbsCopyDataInfo::End());
    m_messenger.Flush();
    m_link.CloseEbsLink();
}

void CMainFrame::ShowBox(const QString& text, const QString& caption)
{
    m_strLastBox = text;
    auto* box = new QMessageBox(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, this);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    const int autoClose = qEnvironmentVariableIntValue("TALVORA_BOX_AUTOCLOSE_MS");
    if (autoClose > 0) {
        std::fprintf(stderr, "box: %s\n", text.toUtf8().constData());
        std::fflush(stderr);
        QTimer::singleShot(autoClose, box, &QMessageBox::accept);
    }
    box->open();
}
