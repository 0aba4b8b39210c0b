#pragma once

#include <QObject>
#include <QString>

class QSoundEffect;

// Plays the program's alert sounds (WAV files in the "sounds" folder beside the program) without
// waiting for them. A missing file, or a build without a sound back end, plays nothing.
class CWavePlayer : public QObject
{
    Q_OBJECT
public:
    explicit CWavePlayer(QObject* parent = nullptr);
    ~CWavePlayer() override;

    // The file a sound name stands for (only its base name counts), or empty when there is none.
    static QString SoundFile(const QString& name);
    void Play(const QString& name);
    // Stops what is playing (the ringing of an invitation).
    void Stop();

private:
    QSoundEffect* m_pEffect = nullptr;
};
