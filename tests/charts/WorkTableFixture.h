#pragma once
// A project of five-day works "1", "2", ... one after the other, finish to
// start, on a scale of 10 pixels a day whose plan start lies at x 60 (rows of
// 16 pixels,
// the default columns "代码" 40, "名称" 150, "计划时长" 30, "最早开始" 80,
// "最早结束" 80, one of them frozen), entered as a user enters them.

#include <functional>
#include <string>

#include "model/GantViewDoc.h"
#include "platform/ui/Wnd.h"
#include "tests/charts/ChartFixture.h"

namespace charttest {

class TableProject : public ChartFixture {
public:
    explicit TableProject(int nWorks = 3)
    {
        NewProject(Day(2024, 1, 1));
        for (int i = 1; i <= nWorks; ++i) {
            if (i == 1)
                Add("1", 5);
            else
                Add(std::to_string(i), 5, {{std::to_string(i - 1)}});
        }
    }
    ~TableProject()
    {
        // Input state is the whole program's: nothing held may reach the
        // next test.
        ClipCursor(nullptr);
        ReleaseCapture();
    }

    CGantViewDoc& State() { return Project().GetGantViewDoc(); }

    // The work-table settings dialog, confirmed after the change.
    void EditTable(const std::function<void(CWorkTableSetting&)>& change)
    {
        ScriptedDialogs dialogs;
        dialogs.On(IDD_WORK_TABLE_SET, [&](CDialogArgs& args) -> INT_PTR {
            change(*static_cast<CWorkTableSetDlgArgs&>(args).m_pSetting);
            return IDOK;
        });
        State().EditTableSetting();
    }
};

} // namespace charttest
