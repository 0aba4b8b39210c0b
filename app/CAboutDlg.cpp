#include "app/CAboutDlg.h"

#include "app/CMessageBoxes.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(const QString& soundDeviceID, QWidget* parent)
    : QDialog(parent), m_pSound(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Talvora 정보"));
    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcon(128).pixmap(32, 32));
    auto* name = new QLabel(QStringLiteral("Talvora"), this);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    auto* version = new QLabel(QStringLiteral("버전 %1.%2.%3.%4")
                                   .arg(TALVORA_VERSION_MAJOR)
                                   .arg(TALVORA_VERSION_MINOR)
                                   .arg(TALVORA_VERSION_PATCH)
                                   .arg(TALVORA_VERSION_TWEAK),
                               this);
    // The device name comes from the settings: shown as written.
    m_pSound->setTextFormat(Qt::PlainText);
    m_pSound->setText(QStringLiteral("Sound Channel : ") + soundDeviceID);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("확인"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* lines = new QVBoxLayout;
    lines->addWidget(name);
    lines->addWidget(version);
    lines->addWidget(m_pSound);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(lines);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    setFixedSize(sizeHint());
}
