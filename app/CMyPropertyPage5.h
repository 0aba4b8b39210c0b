#pragma once

#include "app/CMyPropertyPage.h"

// The wizard's closing note.
class CMyPropertyPage5 : public CMyPropertyPage
{
    Q_OBJECT
public:
    explicit CMyPropertyPage5(CMyPropertySheet& sheet);

    bool OnWizardBack() override;
};
