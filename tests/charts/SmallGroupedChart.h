#pragma once
// The small grouped project that the printed golden picture and the screen
// program show: on fixture P at 24 pixels a day, "A" (3 days, one done) and
// "B" (4 days) finish to start over a weekend, then the milestone "M" on the
// plan finish with the end flag; the codes above the bars, the Chinese
// names below and right of them; grouping on with the summaries above and
// rows as tall as the label bands need.

#include "model/GantViewDoc.h"
#include "model/TextShow.h"
#include "model/WorkFieldCatalogue.h"
#include "tests/charts/ChartFixture.h"

namespace charttest {

class SmallGroupedChart : public PProject {
public:
    // FALSE when an edit was refused.
    bool Enter()
    {
        Project().ZoomTimeScale(24);
        Add("A", 3, {}, [](CWork& w) { w.m_info.m_strName = "基础施工"; });
        Add("B", 4, {{"A"}}, [](CWork& w) { w.m_info.m_strName = "主体结构"; });
        Add("M", 0, {{"B"}}, [](CWork& w) {
            w.m_nType = CWork::typeMilestone;
            w.m_info.m_strName = "封顶";
        });
        if (!Project().SetWorkProgressByDrag("A", COleDateTimeSpan(1.0)))
            return false;
        EditChartSettings([](CGantSeting& s) {
            s.m_labels.GetAt(0)->SetField(FIELD_CODE);
            s.m_labels.GetAt(3)->SetField(FIELD_NAME);
            s.m_bEndMark = TRUE;
        });
        if (!GroupWithSummariesOnTop())
            return false;
        // Rows tall enough for the label bands, as the table's settings
        // make them.
        Project().GetGantViewDoc().ApplyTableRowHeight();
        return true;
    }
};

} // namespace charttest
