#pragma once

#include "updater/CUpdateInfo.h"
#include "updater/CUpdateWorker.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <memory>

class CPercentProgressCtrl;
class QCheckBox;
class QLabel;
class QPushButton;

// Freshen's one dialog: the step, two progress bars, the speed with the remaining time, the total and
// remaining bytes of the current file, "close when done" and the cancel button. It shows and commands;
// the update itself is CUpdateWorker's.
class CUpdateDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CUpdateDlg(QWidget* parent = nullptr);
    ~CUpdateDlg() override;

    // Tests shorten the pauses of the update.
    void SetTiming(const CUpdateWorker::Timing& timing) { m_timing = timing; }

    // Colours the bars and reads the parameters (the arguments after the program path). False when they
    // are unusable: the reason has been shown and the dialog is not to be run.
    bool OnInitDialog(const QStringList& parameters);
    bool ParseUpdateInfo(const QStringList& parameters, QString* failure);

    // The program's exit status once the dialog has closed: 0 when the update was installed.
    int ExitCode() const { return m_worker && m_worker->IsDone() && m_worker->IsOK() ? 0 : 1; }

    const CUpdateInfo& UpdateInfo() const { return m_info; }
    const QString& BasePath() const { return m_strBasePath; }
    const CUpdateWorker* Worker() const { return m_worker.get(); }

    // The dialog's usage text, with the reason in its first line.
    static QString UsageText(const QString& reason);

public slots:
    void reject() override;

private:
    void BuildControls();
    void StartUpdate();
    void UpdateSpeedDisplay();
    void OnPercent(int percent);
    void OnDone(bool ok, const QString& message);
    void ShowAbout();

    CPercentProgressCtrl* m_ctlProgressA = nullptr; // 1005
    CPercentProgressCtrl* m_ctlProgressB = nullptr; // 1000
    QLabel* m_stcStep = nullptr;                    // 1003
    QLabel* m_stcSpeed = nullptr;                   // 1004
    QLabel* m_stcTotal = nullptr;                   // 1007
    QLabel* m_stcRemain = nullptr;                  // 1008
    QCheckBox* m_chkCloseWhenDone = nullptr;        // 1002
    QPushButton* m_btnCancel = nullptr;             // IDCANCEL

    CUpdateInfo m_info;
    QString m_strBasePath;
    CUpdateWorker::Timing m_timing;
    std::unique_ptr<CUpdateWorker> m_worker;
    QTimer m_startTimer; // timer 23: starts the update once the dialog shows
    QTimer m_speedTimer; // timer 20: the speed display while downloading
};
