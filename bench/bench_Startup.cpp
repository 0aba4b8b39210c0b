// The messenger's start-up against talvora-localservice on loopback (offscreen platform):
//   PanelShown: from process start to the log-in panel shown;
//   LogIn:      from the log-in handed to the main window (command-line credentials) to the CSS log-in
//               acknowledged.
// Each iteration starts a fresh Talvora with its own config folders; the times come from polling its
// protocol log every millisecond.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Service
{
    QProcess process;
    int http = 0;

    bool Start(const QString& folder)
    {
        process.start(LOCALSERVICE_BIN, {"--http-port", "0", "--pr-port", "0", "--css-port", "0", "--data",
                                         DEMO_SEED, "--db", folder + "/service.db"});
        QByteArray out;
        while (!out.contains('\n') && process.waitForReadyRead(5000))
            out += process.readAllStandardOutput();
        const auto match = QRegularExpression("http=(\\d+)").match(QString::fromUtf8(out));
        http = match.hasMatch() ? match.captured(1).toInt() : 0;
        return http != 0;
    }
    ~Service()
    {
        process.terminate();
        process.waitForFinished(3000);
    }
};

Service& SharedService()
{
    static QTemporaryDir dir;
    static Service service;
    static const bool started = service.Start(dir.path());
    (void)started;
    return service;
}

// Starts one messenger and returns {ms to the panel, ms from the panel's log-in to the acknowledgement}.
bool RunOnce(int http, int round, double& panelMs, double& loginMs)
{
    QTemporaryDir home;
    QDir().mkpath(home.filePath("config/NimbraTec"));
    QFile ini(home.filePath("config/NimbraTec/NimbraMessenger.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write("[ServerInfo]\nWebHost=127.0.0.1:" + QByteArray::number(http) + "\n");
    ini.close();
    const QString log = home.filePath("data/NimbraTec/NimbraMessengerLog/NimbraMessengerLog.txt");

    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_RUNTIME_DIR", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess talvora;
    talvora.setProcessEnvironment(env);
    const QString id = round % 2 ? "demo1" : "demo2";
    QElapsedTimer clock;
    clock.start();
    talvora.start(TALVORA_BIN, {id, id + "pass"});
    double panel = -1, login = -1;
    while (clock.elapsed() < 20000 && login < 0) {
        QFile file(log);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray text = file.readAll();
            if (panel < 0 && text.contains("LogInDlg-->   OnInitDialog true"))
                panel = clock.nsecsElapsed() / 1e6;
            if (text.contains("Receive --> CSS Ack login"))
                login = clock.nsecsElapsed() / 1e6;
        }
        QThread::usleep(500);
    }
    talvora.kill();
    talvora.waitForFinished(3000);
    if (panel < 0 || login < 0)
        return false;
    panelMs = panel;
    loginMs = login - panel;
    return true;
}

void Measure(benchmark::State& state, bool wantPanel)
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const int http = SharedService().http;
    if (http == 0) {
        state.SkipWithError("talvora-localservice did not start");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        double panelMs = 0, loginMs = 0;
        if (!RunOnce(http, round++, panelMs, loginMs)) {
            state.SkipWithError("the messenger did not log in");
            return;
        }
        state.SetIterationTime((wantPanel ? panelMs : loginMs) / 1000.0);
    }
}

void BM_Startup_PanelShown(benchmark::State& state)
{
    Measure(state, true);
}

void BM_Startup_LogIn(benchmark::State& state)
{
    Measure(state, false);
}

// Seven runs each; the median is the figure to quote.
BENCHMARK(BM_Startup_PanelShown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Startup_LogIn)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
