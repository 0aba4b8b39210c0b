/*
 * Builds the label, the two buttons and a single-shot timer; the clock starts only when the box is
 * shown. Both buttons and the time-out end in QDialog's accept or reject, so a listener on
 * finished hears of each in the same way.
 */
#include "conversations/CNoticeDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CNoticeDlg::CNoticeDlg(QWidget* owner, const QString& text, int seconds, int id)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint), m_strText(text), m_nSeconds(seconds), m_nID(id)
{
    Q_UNUSED(owner);
    setWindowTitle(QStringLiteral("Messasge"));
    auto* layout = new QVBoxLayout(this);
    m_pText = new QLabel(this);
    m_pText->setTextFormat(Qt::PlainText); // the text names a peer
    m_pText->setAlignment(Qt::AlignCenter);
    m_pText->setText(m_strText);
    layout->addWidget(m_pText);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_timer.setSingleShot(true);
    m_timer.setInterval(m_nSeconds * 1000);
    connect(&m_timer, &QTimer::timeout, this, &CNoticeDlg::OnCancel);
    // An answer given in time stops the clock, so a late time-out cannot reject a box that is
    // already closed.
    connect(this, &QDialog::finished, &m_timer, &QTimer::stop);
}

void CNoticeDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A further show while the clock runs does not extend the time.
    if (!m_timer.isActive()) {
        m_timer.start();
    }
}
