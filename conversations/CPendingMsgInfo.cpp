/*
 * Cuts a text to the limit and marks it as set, even when it is empty.
 */
#include "conversations/CPendingMsgInfo.h"

#include "common/Cp949.h"

void CPendingMsgInfo::SetText(std::string_view cp949)
{
    m_strText = cp949::Cut(cp949, kMaxText);
    m_bHasText = true;
}
