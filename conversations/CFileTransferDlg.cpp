#include "conversations/CFileTransferDlg.h"

#include "conversations/FileTransferTexts.h"
#include "conversations/IFileTransferHost.h"
#include "ui/CPercentProgressCtrl.h"
#include "ui/ColorRef.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPalette>
#include <QTimerEvent>
#include <QUrl>

namespace {

const QColor kBackground(238, 242, 253);

} // namespace

CFileTransferDlg::CFileTransferDlg(IFileTransferHost& host, QWidget* parent)
    : QWidget(parent), m_host(host), m_pNameText(new QLabel(this)), m_pSizeText(new QLabel(this)),
      m_pProgress(new CPercentProgressCtrl(this))
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    setFocusPolicy(Qt::ClickFocus);
    m_pSizeText->setText(QStringLiteral("0"));
    for (QLabel* label : {m_pNameText, m_pSizeText})
        label->setTextFormat(Qt::PlainText);
    m_pProgress->SetRange(0, kProgressRange);
    m_pProgress->SetShowText(true, MakeColorRef(64, 128, 64));
    m_pProgress->SetColors(MakeColorRef(203, 214, 188), MakeColorRef(113, 122, 90),
                           MakeColorRef(223, 237, 210));
    m_strToolTip = QStringLiteral("작업시간표시");
    setToolTip(m_strToolTip);
    resize(300, 50);
    ConnectTransfer();
}

CFileTransferDlg::~CFileTransferDlg() = default;

void CFileTransferDlg::ConnectTransfer()
{
    CFileTransfer* t = &m_transfer;
    connect(t, &CFileTransfer::Accepted, this,
            [this](bool ok, quint16 port) { m_host.OnFileTransferAccepted(Key(), ok, port); });
    connect(t, &CFileTransfer::FileShown, this, &CFileTransferDlg::ShowFile);
    connect(t, &CFileTransfer::DataStarted, this, [this] { m_timer.start(kTimerMs, this); });
    connect(t, &CFileTransfer::Failure, this, &CFileTransferDlg::ShowFailure);
    connect(t, &CFileTransfer::FileDone, this,
            [this](bool whole, const QString& text) { m_host.OnFileTransferDone(Key(), whole, text); });
    connect(t, &CFileTransfer::ReceiveDone, this,
            [this](const QString& text) { m_host.OnFileReceiveDone(Key(), text); });
    connect(t, &CFileTransfer::Cancelled, this,
            [this](bool sending, const QString& text) { m_host.OnFileTransferCancel(Key(), sending, text); });
    connect(t, &CFileTransfer::Closed, this, [this] {
        m_timer.stop();
        m_host.OnFileTransferClose(Key());
    });
}

void CFileTransferDlg::SetMode(int mode, const QString& receiveFolder)
{
    m_strReceiveFolder = receiveFolder;
    m_transfer.SetMode(mode, receiveFolder);
}

void CFileTransferDlg::SetFile(const QString& name, std::uint32_t size)
{
    m_transfer.SetFile(name, size);
    m_pNameText->setText(name);
}

int CFileTransferDlg::ChooseFile()
{
    QFileDialog dialog(this, QString(), m_strReceiveFolder, QStringLiteral("All Files (*)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        EndTransfer();
        return 0;
    }
    const QFileInfo info(dialog.selectedFiles().constFirst());
    return AddFiles({CSendFileInfo{info.fileName(), info.absoluteFilePath(), QString(), 0}});
}

int CFileTransferDlg::AddFiles(const std::vector<CSendFileInfo>& files)
{
    if (!m_transfer.AddFiles(files)) {
        for (const CSendFileInfo& file : files) {
            const QFileInfo info(file.m_strFullPath);
            if (!info.isFile() || !info.isReadable()) {
                ShowFailure(fttext::FileBoxText(QStringLiteral("파일 열기 실패"), file.m_strFullPath));
                EndTransfer();
                return 0;
            }
        }
        ShowFailure(QStringLiteral("4GB 이상은 한 번에 보낼 수 없습니다."));
        EndTransfer();
        return 0;
    }
    m_pNameText->setText(FileNameText());
    return 1;
}

QString CFileTransferDlg::FileNameText() const
{
    if (m_transfer.Mode() == CFileTransfer::kReceiving)
        return m_transfer.CurrentName();
    if (m_transfer.Files().empty())
        return {};
    return fttext::SendingNameText(m_transfer.CurrentName(), m_transfer.NextIndex(), m_transfer.FileCount());
}

QString CFileTransferDlg::SizeText() const
{
    return fttext::SizeText(m_transfer.TotalSize());
}

void CFileTransferDlg::Place(const QRect& rect)
{
    setGeometry(rect);
    const int width = rect.width() - 10;
    m_pNameText->setGeometry(5, 5, width, 15);
    m_pSizeText->setGeometry(5, 20, width, 15);
    m_pSizeText->setText(QStringLiteral("0"));
    m_pProgress->setGeometry(5, 35, width, 15);
    for (QWidget* w : {static_cast<QWidget*>(m_pNameText), static_cast<QWidget*>(m_pSizeText),
                       static_cast<QWidget*>(m_pProgress), static_cast<QWidget*>(this)})
        w->show();
}

void CFileTransferDlg::ShowFile(const QString& name, const QString& sizeText)
{
    (void)name;
    m_pNameText->setText(FileNameText());
    if (!sizeText.isEmpty())
        m_pSizeText->setText(sizeText);
}

void CFileTransferDlg::ShowFailure(const QString& text)
{
    // "Socket Connecting fail" has no caption; the other boxes carry the program's name.
    const bool connectBox = text == QLatin1String("Socket Connecting fail");
    auto* box = new QMessageBox(QMessageBox::Warning, connectBox ? QString() : QStringLiteral("Talvora"),
                                QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")),
                                QMessageBox::Ok, window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("FileTransferFailure"));
    box->open();
}

void CFileTransferDlg::OnTimer()
{
    if (m_transfer.IsEnded()) {
        m_timer.stop();
        return;
    }
    const std::uint64_t done = m_transfer.BytesDone();
    if (done == 0)
        return;
    const std::uint32_t total = m_transfer.TotalSize();
    m_pSizeText->setText(fttext::SizeText(static_cast<std::uint32_t>(done)));
    m_pNameText->setText(FileNameText());
    if (total > 0)
        m_pProgress->SetPos(static_cast<int>(static_cast<double>(done) / total * kProgressRange));
    const std::int64_t elapsed = CFileTransfer::NowMs() - m_transfer.StartTimeMs();
    const QString tip = fttext::TimingText(done, total, elapsed);
    if (!tip.isEmpty()) {
        m_strToolTip = tip;
        setToolTip(QString(tip).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }
}

void CFileTransferDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        OnTimer();
    else
        QWidget::timerEvent(event);
}

void CFileTransferDlg::OpenReceiveFolder() const
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_strReceiveFolder));
}

void CFileTransferDlg::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    if (m_transfer.Mode() == CFileTransfer::kReceiving)
        connect(menu.addAction(QStringLiteral("받은 파일 폴더 열기")), &QAction::triggered, this,
                &CFileTransferDlg::OpenReceiveFolder);
    QAction* cancel = menu.addAction(QStringLiteral("전송 취소"));
    cancel->setEnabled(!m_transfer.IsEnded());
    connect(cancel, &QAction::triggered, this, &CFileTransferDlg::EndTransfer);
    menu.exec(event->globalPos());
}

void CFileTransferDlg::keyPressEvent(QKeyEvent* event)
{
    // Escape is the dialog's cancel: it ends the transfer.
    if (event->key() == Qt::Key_Escape) {
        EndTransfer();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString CFileTransferDlg::NameLabelText() const
{
    return m_pNameText->text();
}

QString CFileTransferDlg::SizeLabelText() const
{
    return m_pSizeText->text();
}

int CFileTransferDlg::ProgressPos() const
{
    return m_pProgress->GetPos();
}
