#pragma once

class CImageList;

// Binds a menu command to its image. Command id -1 makes the record the
// default image of checked items. The caller owns the records.
struct CMenuImageInfo
{
    CMenuImageInfo(int commandId, const CImageList* list, int index)
        : m_nCommandId(commandId), m_pNormalList(list), m_nNormalIndex(index)
    {}
    CMenuImageInfo(int commandId, const CImageList* normalList, int normalIndex,
                   const CImageList* checkedList, int checkedIndex)
        : m_nCommandId(commandId), m_pNormalList(normalList), m_pCheckedList(checkedList),
          m_nNormalIndex(normalIndex), m_nCheckedIndex(checkedIndex)
    {}

    int m_nCommandId = 0;
    const CImageList* m_pNormalList = nullptr;
    const CImageList* m_pCheckedList = nullptr;
    int m_nNormalIndex = 0;
    int m_nCheckedIndex = 0;
};
