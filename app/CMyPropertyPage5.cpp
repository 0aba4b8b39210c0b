#include "app/CMyPropertyPage5.h"

#include "app/CMyPropertySheet.h"

CMyPropertyPage5::CMyPropertyPage5(CMyPropertySheet& sheet) : CMyPropertyPage(sheet, 303, 183)
{
    AddPicture(1, 7);
    AddText(
        QStringLiteral("기본 오디오 장치의 설정을 조정했습니다.\n\n만약, 상대방이 사용자가 말하는 내용을 잘 "
                       "알아 듣지 못하면 이 마법사를 다시 실행해야 합니다."),
        105, 7, 191, 49);
}

bool CMyPropertyPage5::OnWizardBack()
{
    m_sheet.SetWizardButtons(CMyPropertySheet::kBack | CMyPropertySheet::kNext);
    m_sheet.SetCancelText(QStringLiteral("취소"));
    return true;
}
