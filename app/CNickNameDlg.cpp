#include "app/CNickNameDlg.h"

#include "ui/Bitmaps.h"
#include "ui/CByteLimitValidator.h"
#include "ui/ColorRef.h"
#include "ui/DialogUnits.h"
#include "ui/DrawSkinFrame.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kBitmapId = 666;

} // namespace

CNickNameDlg::CNickNameDlg(QWidget* parent) : QDialog(parent), m_pEdit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("나의 대화면 변경창"));
    QFont face(QStringLiteral("굴림"));
    face.setPointSize(9);
    setFont(face);
    const QFontMetrics fm(font());
    setFixedSize(DialogUnits::ToPixels(fm, 0, 0, 161, 91).size());

    QPalette colours = palette();
    const QColor background = ColorRefToQColor(kBackground);
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::Button, background);
    setPalette(colours);
    setAutoFillBackground(true);

    auto* ok = new QPushButton(QStringLiteral("변   경"), this);
    ok->setGeometry(DialogUnits::ToPixels(fm, 25, 60, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("취   소"), this);
    cancel->setGeometry(DialogUnits::ToPixels(fm, 84, 60, 50, 14));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* label = new QLabel(QStringLiteral("상대방에게 보여줄 대화명을 입력하세요"), this);
    label->setGeometry(DialogUnits::ToPixels(fm, 25, 25, 124, 13));
    label->setAlignment(Qt::AlignCenter);

    const QPixmap picture = Bitmaps::Load(kBitmapId);
    if (!picture.isNull()) {
        auto* image = new QLabel(this);
        image->setPixmap(picture);
        const QRect at = DialogUnits::ToPixels(fm, 15, 28, 0, 0);
        image->setGeometry(QRect(at.topLeft(), picture.size()));
    }

    m_pEdit->setGeometry(DialogUnits::ToPixels(fm, 19, 43, 124, 12));
    CByteLimitValidator::Apply(m_pEdit, kMaxNickName);
}

void CNickNameDlg::showEvent(QShowEvent* event)
{
    m_pEdit->setText(m_strNickName);
    m_pEdit->setFocus();
    QDialog::showEvent(event);
}

void CNickNameDlg::accept()
{
    // Stored before QDialog::accept, so whoever reacts to the accepted signal finds the new name.
    m_strNickName = m_pEdit->text();
    QDialog::accept();
}

void CNickNameDlg::paintEvent(QPaintEvent* event)
{
    // Loaded at the first paint and then shared by all instances.
    static const SkinFrameBitmaps tiles = SkinFrameBitmaps::LoadDefault();
    QPainter painter(this);
    DrawSkinFrame(painter, size(), tiles);
    QDialog::paintEvent(event);
}
