#include "browser/CAddressBar.h"

#include "browser/BrowserBitmaps.h"
#include "browser/CHoverButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>

CAddressComboBox::CAddressComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert); // the frame appends what was navigated to
    QPalette palette = lineEdit()->palette();
    palette.setColor(QPalette::Base, QColor(246, 246, 246));
    lineEdit()->setPalette(palette);
}

CAddressBar::CAddressBar(QWidget* parent)
    : QWidget(parent), m_pPicture(new QLabel(this)), m_pAddressBox(new CAddressComboBox(this)),
      m_pMasterButton(new CHoverButton(this))
{
    m_pPicture->setPixmap(BrowserBitmaps::Load(154));
    m_pPicture->setAlignment(Qt::AlignCenter);
    m_pMasterButton->SetBitmaps(BrowserBitmaps::Load(178), BrowserBitmaps::Load(178),
                                BrowserBitmaps::Load(177), BrowserBitmaps::Load(176));
    setFixedHeight(kHeight);
}

void CAddressBar::resizeEvent(QResizeEvent* event)
{
    const int w = event->size().width();
    const int h = event->size().height();
    m_pPicture->setGeometry(0, 0, 65, 24);
    m_pAddressBox->setGeometry(65, 0, w - 85 - 65, h);
    m_pMasterButton->setGeometry(w - 85, 0, 85, h);
}
