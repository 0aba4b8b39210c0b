/*
 * Trims the queue on Add only, so entries already queued when SetLimit is called stay until the
 * next Add.
 */
#include "conversations/CPendingMsgList.h"

void CPendingMsgList::SetLimit(int n)
{
    m_nLimit = n;
    m_bLimitOn = true;
}

void CPendingMsgList::Add(std::unique_ptr<CPendingMsgInfo> entry)
{
    AddTail(std::move(entry));
    // The IsEmpty test ends the loop for a negative limit, which the count can never get down to.
    while (m_bLimitOn && GetCount() > m_nLimit && !IsEmpty()) {
        RemoveHead();
    }
}
