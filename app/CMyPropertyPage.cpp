#include "app/CMyPropertyPage.h"

#include "app/CMyPropertySheet.h"
#include "ui/Bitmaps.h"
#include "ui/DialogUnits.h"

#include <QLabel>

namespace {

constexpr int kPictureId = 656;

} // namespace

CMyPropertyPage::CMyPropertyPage(CMyPropertySheet& sheet, int widthDlu, int heightDlu) : m_sheet(sheet)
{
    QFont face(QStringLiteral("Verdana"));
    face.setPointSize(8);
    setFont(face);
    setFixedSize(Dlu(0, 0, widthDlu, heightDlu).size());
}

QRect CMyPropertyPage::Dlu(int x, int y, int w, int h) const
{
    return DialogUnits::ToPixels(QFontMetrics(font()), x, y, w, h);
}

void CMyPropertyPage::AddPicture(int xDlu, int yDlu)
{
    const QPixmap picture = Bitmaps::Load(kPictureId);
    if (picture.isNull())
        return;
    auto* image = new QLabel(this);
    image->setPixmap(picture);
    image->setGeometry(QRect(Dlu(xDlu, yDlu, 0, 0).topLeft(), picture.size()));
}

void CMyPropertyPage::AddText(const QString& text, int xDlu, int yDlu, int wDlu, int hDlu)
{
    m_pText = new QLabel(this);
    m_pText->setTextFormat(Qt::PlainText);
    m_pText->setWordWrap(true);
    m_pText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pText->setGeometry(Dlu(xDlu, yDlu, wDlu, hDlu));
    QString shown = text;
    m_pText->setText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
