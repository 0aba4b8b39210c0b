#include "app/CWavePlayer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

#ifdef TALVORA_HAVE_MULTIMEDIA
#include <QSoundEffect>
#endif

CWavePlayer::CWavePlayer(QObject* parent) : QObject(parent)
{}

CWavePlayer::~CWavePlayer() = default;

QString CWavePlayer::SoundFile(const QString& name)
{
    // Directories are cut off: "../a.wav" becomes "a.wav", and a name ending in a slash becomes
    // empty.
    const QString base = QFileInfo(name).fileName();
    if (base.isEmpty())
        return {};
    const QFileInfo file(QCoreApplication::applicationDirPath() + QStringLiteral("/sounds/") + base);
    return file.isFile() ? file.absoluteFilePath() : QString();
}

void CWavePlayer::Play(const QString& name)
{
    const QString path = SoundFile(name);
    if (path.isEmpty())
        return;
#ifdef TALVORA_HAVE_MULTIMEDIA
    if (!m_pEffect)
        m_pEffect = new QSoundEffect(this);
    // A new sound cuts off one still playing, since both share the effect.
    m_pEffect->stop();
    m_pEffect->setSource(QUrl::fromLocalFile(path));
    m_pEffect->play();
#endif
}

void CWavePlayer::Stop()
{
#ifdef TALVORA_HAVE_MULTIMEDIA
    if (m_pEffect)
        m_pEffect->stop();
#endif
}
