/*
 * Builds the status bar strings for the pointer and for the work under it, leaving the unit rules
 * to the shared unit text helpers.
 */
#include "charts/GantStatusText.h"

#include "charts/GantUnitText.h"
#include "model/Work.h"

BOOL FormatGantPointerText(int x, int y, const COleDateTime& date, int nTimeUnit, CString& text)
{
    if (!IsGantKnownUnit(nTimeUnit))
        return FALSE;
    text.Format("位置X:%d,Y:%d", x, y);
    text += date.Format(" 时间:%Y-%m-%d");
    if (IsGantHourUnit(nTimeUnit))
        text += date.Format("-%H");
    return TRUE;
}

BOOL FormatGantWorkPanes(const CWork* pWork, int nTimeUnit, CString (&panes)[4])
{
    for (CString& pane : panes)
        pane.Empty();
    if (pWork == nullptr)
        return TRUE;
    // Written before the unit is checked, so an unknown unit still shows the code and name; the
    // other three panes then stay empty from the loop above.
    panes[0] = "[" + pWork->m_strCode + "]" + pWork->m_info.m_strName;
    if (!IsGantKnownUnit(nTimeUnit))
        return FALSE;
    panes[1] = FormatGantSpan(pWork->m_time.m_spanPlanDuration, nTimeUnit, "持续时间:");
    panes[2] = FormatGantSpan(pWork->m_time.m_spanTotalFloat, nTimeUnit, "总时差:");
    panes[3] = FormatGantSpan(pWork->m_time.m_spanFreeFloat, nTimeUnit, "自由时差:");
    return TRUE;
}
