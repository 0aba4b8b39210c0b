#include "updater/CUpdateWorker.h"

#include "updater/CInstallFolder.h"
#include "updater/CInstallMove.h"
#include "updater/CSpeedDisplay.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

const QString kFailedStep = QStringLiteral("파일 업데이트가 되지 않았습니다.");
const QString kDoneStep = QStringLiteral("파일 업데이트가 끝났습니다.");

std::uint32_t ToU32(qint64 value)
{
    return static_cast<std::uint32_t>(
        std::clamp<qint64>(value, 0, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace

CUpdateWorker::CUpdateWorker(CUpdateInfo info, QObject* parent)
    : CUpdateWorker(std::move(info), Timing{}, parent)
{}

CUpdateWorker::CUpdateWorker(CUpdateInfo info, Timing timing, QObject* parent)
    : QObject(parent), m_info(std::move(info)), m_timing(timing)
{}

// The downloads go before m_network, whose replies they hold.
CUpdateWorker::~CUpdateWorker()
{
    m_download.reset();
    m_finished.reset();
}

void CUpdateWorker::StartUpdate()
{
    emit StepText(QStringLiteral("업데이트 서버와 연결중입니다."));
    DownloadAll();
}

void CUpdateWorker::Stop()
{
    if (m_bDone)
        return;
    m_bStop = true;
    m_bOK = false;
    m_bDone = true;
    // Deleting the download removes its partial file.
    m_download.reset();
}

bool CUpdateWorker::PrepareDownload(QString* failure)
{
    const CInstallFolder install = CInstallFolder::Read();
    if (!install.ok()) {
        *failure = install.error;
        return false;
    }
    m_strInstallDir = install.path;
    m_strWorkDir = install.path + QStringLiteral("/Update");
    if (!QDir().mkpath(m_strWorkDir) || !QFileInfo(m_strWorkDir).isWritable()) {
        *failure = QStringLiteral("업데이트 폴더를 만들 수 없습니다: %1").arg(m_strWorkDir);
        return false;
    }
    m_listURLs.clear();
    m_listLocalFiles.clear();
    for (const std::string& name : m_info.m_arrFiles) {
        m_listURLs.append(QString::fromStdString(m_info.FileURL(name)));
        m_listLocalFiles.append(m_strWorkDir + '/' + QString::fromStdString(name));
    }
    return true;
}

void CUpdateWorker::DownloadAll()
{
    QString failure;
    if (!PrepareDownload(&failure)) {
        Finish(failure);
        return;
    }
    m_startTick.start();
    QTimer::singleShot(m_timing.beforeDownloadsMs, this, [this] {
        if (m_bStop)
            return;
        emit DownloadsStarted();
        DownloadFile(0);
    });
}

void CUpdateWorker::DownloadFile(int index)
{
    if (index >= m_listURLs.size()) {
        EndDownloads();
        return;
    }
    m_strCurFile = QString::fromStdString(m_info.m_arrFiles[std::size_t(index)]);
    m_download = std::make_unique<CFileDownload>(m_network, QUrl(m_listURLs[index]), m_listLocalFiles[index],
                                                 m_timing.transferTimeoutMs);
    connect(m_download.get(), &CFileDownload::Progress, this, &CUpdateWorker::OnProgress);
    connect(m_download.get(), &CFileDownload::Finished, this,
            [this, index](bool ok, const QString& reason) { OnFileFinished(index, ok, reason); });
    m_download->Start();
}

void CUpdateWorker::OnProgress(qint64 progress, qint64 maximum, int statusCode)
{
    if (maximum != 0) {
        m_dwMax = ToU32(maximum);
        m_dwCur = ToU32(progress);
        emit PercentChanged(DownloadPercent(m_dwCur, m_dwMax));
    }
    if (statusCode == CFileDownload::kStatusDownloadingData)
        emit StepText(QStringLiteral("%1 파일을 다운로드 중..........").arg(m_strCurFile));
    else if (statusCode == CFileDownload::kStatusSendingRequest)
        emit StepText(QStringLiteral("업데이트 서버에 접속되었습니다. 다운로드 준비중......."));
}

void CUpdateWorker::OnFileFinished(int index, bool ok, const QString& reason)
{
    // Not deleted inside its own signal: it goes when the next one ends, or with the worker.
    m_finished = std::move(m_download);
    if (!ok) {
        m_bStop = true;
        m_bOK = false;
        m_strFailure = QStringLiteral("%1 파일을 받지 못했습니다: %2").arg(m_strCurFile, reason);
        EndDownloads();
        return;
    }
    DownloadFile(index + 1);
}

void CUpdateWorker::EndDownloads()
{
    QTimer::singleShot(m_timing.afterDownloadsMs, this, [this] {
        if (m_bDone)
            return;
        emit DownloadsEnded();
        if (!m_bOK) {
            Finish(m_strFailure);
            return;
        }
        const QString moveFailure = MoveUpdatedFiles();
        if (!moveFailure.isEmpty()) {
            m_bOK = false;
            Finish(moveFailure);
            return;
        }
        Finish(QString());
    });
}

QString CUpdateWorker::MoveUpdatedFiles()
{
    QStringList names;
    for (const std::string& name : m_info.m_arrFiles)
        names.append(QString::fromStdString(name));
    return CInstallMove::Move(m_strWorkDir, m_strInstallDir, names);
}

QString CUpdateWorker::RestartMessenger()
{
    const CInstallFolder install = CInstallFolder::Read();
    const QString program = install.path + '/' + QLatin1String(CInstallMove::kProgramName);
    if (install.ok() && QFileInfo(program).isExecutable() &&
        QProcess::startDetached(program, {}, install.path))
        return {};
    return QStringLiteral("%1 을(를) 다시 시작할 수 없습니다.").arg(install.ok() ? program : install.error);
}

void CUpdateWorker::Finish(const QString& failure)
{
    m_bDone = true;
    if (!failure.isEmpty()) {
        m_bOK = false;
        emit StepText(kFailedStep);
        emit Done(false, kFailedStep + '\n' + failure);
        return;
    }
    emit StepText(kDoneStep);
    emit Done(true, RestartMessenger());
}
