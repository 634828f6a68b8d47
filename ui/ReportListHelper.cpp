#include "ui/ReportListHelper.h"

#include <cstring>

CReportListHelper::CReportListHelper() : m_pList(nullptr)
{
    std::memset(&m_tm, 0, sizeof(m_tm));
}

void CReportListHelper::Attach(CListCtrl* pList)
{
    m_pList = pList;
    // No font is selected first: the metrics are those of the DC's default font.
    CDC* pDC = pList->GetDC();
    if (pDC != nullptr)
    {
        pDC->GetTextMetrics(&m_tm);
        pList->ReleaseDC(pDC);
    }
}

int CReportListHelper::InsertColumn(int nCol, LPCTSTR pszText, int nWidth)
{
    if (nWidth == -1)
        nWidth = static_cast<int>(std::strlen(pszText) + 1) * m_tm.tmAveCharWidth;

    LVCOLUMNA column;
    std::memset(&column, 0, sizeof(column));
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    column.fmt = 0;
    column.cx = nWidth;
    column.pszText = const_cast<LPSTR>(pszText);

    if (m_pList == nullptr)
        return -1;
    return static_cast<int>(m_pList->SendMessage(LVM_INSERTCOLUMNA, nCol, reinterpret_cast<LPARAM>(&column)));
}

int CReportListHelper::InsertRow(int nItem, int nCount, LPCTSTR* ppszTexts)
{
    // Without an inserted item there is no row of ours to give the other texts to.
    if (m_pList == nullptr || nCount < 1 || ppszTexts[0] == nullptr)
        return -1;

    LVITEMA item;
    std::memset(&item, 0, sizeof(item));
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(ppszTexts[0]);
    // The control may put the item elsewhere (past the end it goes last): follow its answer.
    item.iItem = static_cast<int>(m_pList->SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));

    for (int i = 1; i < nCount; ++i)
    {
        if (ppszTexts[i] == nullptr)
            continue;
        item.iSubItem = i;
        item.pszText = const_cast<LPSTR>(ppszTexts[i]);
        m_pList->SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    return item.iItem;
}
