#pragma once

#include <QComboBox>
#include <QWidget>

class CHoverButton;
class QLabel;

// The address box: an editable list of the addresses entered, on a light grey field.
class CAddressComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CAddressComboBox(QWidget* parent = nullptr);
};

// The bar under the tool bar: a picture, the address box and the master-change button, laid out across
// the frame's width.
class CAddressBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 24;
    explicit CAddressBar(QWidget* parent = nullptr);

    CAddressComboBox* AddressBox() const { return m_pAddressBox; }
    CHoverButton* MasterButton() const { return m_pMasterButton; }
    QSize sizeHint() const override { return {800, kHeight}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_pPicture;
    CAddressComboBox* m_pAddressBox;
    CHoverButton* m_pMasterButton;
};
