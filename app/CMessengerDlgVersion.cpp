// The version check at start-up and the launch of the updater.
#include "app/CAppSettings.h"
#include "app/CClientConnectionInfo.h"
#include "app/CMessageBoxes.h"
#include "app/CMessengerDlg.h"
#include "app/CPageReader.h"
#include "app/CVersionCheck.h"
#include "common/WriteLog.h"

#include <QCoreApplication>
#include <QProcess>
#include <QUrl>

namespace {

constexpr int kPageTimeoutMs = 15000;

} // namespace

int CMessengerDlg::CheckVersion()
{
    const QUrl url(QStringLiteral("http://%1/client_connection.html").arg(m_core->WebHost()));
    const auto page = ReadPageStart(url, CClientConnectionInfo::kMaxPageBytes, kPageTimeoutMs);
    const CRegSettings settings;
    const CVersionDecision decision =
        DecideVersion(page, OwnPackedVersion(), settings.GetString(appreg::kUpdateHost),
                      settings.GetInt(appreg::kUpdatePort));
    switch (decision.outcome) {
    case VersionOutcome::UpToDate:
        return 1;
    case VersionOutcome::NoFiles:
        WriteLog(this, "CheckVersion : newer version without files, start continues");
        return 1;
    case VersionOutcome::Unreadable:
    case VersionOutcome::Malformed:
        // No start without the page; the failure shows in the exit status.
        m_nVersionExitCode = 1;
        return 0;
    case VersionOutcome::Update:
        break;
    }
    m_nVersionExitCode = 0;
    ShowBoxAndWait(nullptr, QStringLiteral("새로운 버전의 클라이언트가 있습니다. 업데이트를 실시합니다.."));
    const QString updater = FindUpdater(QCoreApplication::applicationDirPath());
    if (updater.isEmpty()) {
        ShowBoxAndWait(nullptr,
                       QStringLiteral("업데이트 프로그램(%1)을 찾을 수 없습니다.").arg(kUpdaterName));
        return 0;
    }
    if (!QProcess::startDetached(updater, decision.updaterArgs))
        ShowBoxAndWait(nullptr,
                       QStringLiteral("업데이트 프로그램(%1)을 실행할 수 없습니다.").arg(kUpdaterName));
    return 0;
}
