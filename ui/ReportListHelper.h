#pragma once

#include "framework/Afx.h"

// Fills a report-view list control: columns sized from their text, rows with all their texts.
class CReportListHelper : public CObject
{
public:
    CReportListHelper();

    void Attach(CListCtrl* pList);
    int InsertColumn(int nCol, LPCTSTR pszText, int nWidth);
    int InsertRow(int nItem, int nCount, LPCTSTR* ppszTexts);

    TEXTMETRIC m_tm;    // metrics of the control's default font; tmAveCharWidth is the width unit
    CListCtrl* m_pList; // not owned
};
