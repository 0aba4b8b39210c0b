#pragma once

#include <QWidget>

class CMyPropertySheet;
class QLabel;

// One page of the audio tuning wizard: a child of the sheet, laid out in the dialog units of its
// template (Verdana 8 point), with the wizard's picture down its left side and its text at the top.
// The sheet calls the hooks as the user moves through the pages.
class CMyPropertyPage : public QWidget
{
    Q_OBJECT
public:
    // The page template's size in dialog units.
    CMyPropertyPage(CMyPropertySheet& sheet, int widthDlu, int heightDlu);

    // The first showing of the page (the template's start).
    virtual void OnInitDialog() {}
    // A later showing.
    virtual void OnSetActive() {}
    // Next or Back pressed on this page; false keeps the page.
    virtual bool OnWizardNext() { return true; }
    virtual bool OnWizardBack() { return true; }
    // The sheet is closing: whatever the page runs stops.
    virtual void OnDestroy() {}

    bool IsCreated() const { return m_bCreated; }
    void SetCreated() { m_bCreated = true; }
    QLabel* TextLabel() const { return m_pText; }

protected:
    // The wizard's picture at its place in the template.
    void AddPicture(int xDlu, int yDlu);
    // The page's text in a static of the template (x, y, width, height in dialog units).
    void AddText(const QString& text, int xDlu, int yDlu, int wDlu, int hDlu);
    QRect Dlu(int x, int y, int w, int h) const;

    CMyPropertySheet& m_sheet;

private:
    QLabel* m_pText = nullptr;
    bool m_bCreated = false;
};
