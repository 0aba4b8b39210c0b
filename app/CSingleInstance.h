#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// One messenger per user and settings folder. The first start listens on a local socket; a later start
// reaches it, asks it to show its window and ends.
class CSingleInstance : public QObject
{
    Q_OBJECT
public:
    // key tells instances apart: the user and the settings folder, so that separate config folders
    // (tests, the demo) run side by side.
    explicit CSingleInstance(const QString& key, QObject* parent = nullptr);

    // True when this process is the first; false after a running instance was asked to show itself.
    bool TryBecomeFirst();

    static QString DefaultKey();
    QString ServerName() const { return m_strName; }

signals:
    // A later start asked the running instance to show its main window.
    void ShowRequested();

private:
    void OnNewConnection();

    QString m_strName;
    QLocalServer m_server;
};
