#pragma once
// The panes beside the time-scaled charts in a splitter as the time-scaled
// arrow frame arranges them, around a project entered as a user enters one:
// the row-annotation header over the annotation table, the labour caption
// beside the labour curve, a ruler and the bar chart for the time axis. The
// chart owns the row's vertical and the column's horizontal bar.

#include <functional>

#include "charts/LabourResView.h"
#include "charts/RowFlagHeadView.h"
#include "charts/RowFlagTableView.h"
#include "engine/LabourRangeDialog.h"
#include "engine/SettingsDialogs.h"
#include "model/LabourCurveSetting.h"
#include "model/RowFlagSetting.h"
#include "tests/charts/ChartFixture.h"

namespace charttest {

class SidePaneFixture : public ChartFixture {
public:
    // Pane heights: header 42, table and chart 200, labour row 125; the
    // left column 100 wide, the whole splitter 600 wide.
    void ShowPanes()
    {
        host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, RECT{50, 50, 650, 450}, nullptr, 0);
        splitter.CreateStatic(&host, 3, 2);
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        splitter.CreateView(0, 0, RUNTIME_CLASS(CRowFlagHeadView), SIZE{100, 42}, &context);
        splitter.CreateView(0, 1, RUNTIME_CLASS(CCalandarView), SIZE{400, 42}, &context);
        splitter.CreateView(1, 0, RUNTIME_CLASS(CRowFlagTableView), SIZE{100, 200}, &context);
        splitter.CreateView(1, 1, RUNTIME_CLASS(CGantView), SIZE{400, 200}, &context);
        splitter.CreateView(2, 0, RUNTIME_CLASS(CRowFlagHeadView), SIZE{100, 125}, &context);
        splitter.CreateView(2, 1, RUNTIME_CLASS(CLabourResView), SIZE{400, 125}, &context);
        splitter.SetPaneScrollBars(1, 1, TRUE, TRUE);
        splitter.MoveWindow(0, 0, 600, 400);
        splitter.RecalcLayout();
        head = static_cast<CRowFlagHeadView*>(splitter.GetPane(0, 0));
        ruler = static_cast<CCalandarView*>(splitter.GetPane(0, 1));
        table = static_cast<CRowFlagTableView*>(splitter.GetPane(1, 0));
        view = static_cast<CGantView*>(splitter.GetPane(1, 1));
        caption = static_cast<CRowFlagHeadView*>(splitter.GetPane(2, 0));
        labour = static_cast<CLabourResView*>(splitter.GetPane(2, 1));
        caption->SetHeaderMode(0);
        for (CView* pane : {static_cast<CView*>(head), static_cast<CView*>(ruler), static_cast<CView*>(table),
                            static_cast<CView*>(view), static_cast<CView*>(caption), static_cast<CView*>(labour)})
            pane->OnInitialUpdate();
    }

    // The row-annotation settings dialog, confirmed after the change.
    void EditRowFlags(const std::function<void(CRowFlagSetting&)>& change)
    {
        ScriptedDialogs dialogs;
        dialogs.On(IDD_ROW_FLAG_SET, [&](CDialogArgs& args) -> INT_PTR {
            change(*static_cast<CRowFlagSetDlgArgs&>(args).m_pSetting);
            return IDOK;
        });
        Project().EditRowFlagSettings(TRUE);
    }

    // Appends an annotation column as the settings dialog adds one.
    void AddRowFlagColumn(const char* caption, int nRows)
    {
        EditRowFlags([&](CRowFlagSetting& setting) {
            auto* column = new CRowFlagShow;
            column->SetCaption(caption);
            column->SetRowCount(nRows);
            setting.GetColumns().Add(column);
        });
    }

    // The labour-curve settings dialog, confirmed after the change.
    void EditLabourCurve(const std::function<void(CLabourCurveSetting&)>& change)
    {
        ScriptedDialogs dialogs;
        dialogs.On(IDD_LABOUR_CURVE_SET, [&](CDialogArgs& args) -> INT_PTR {
            change(*static_cast<CLabourCurveSetDlgArgs&>(args).m_pSetting);
            return IDOK;
        });
        Project().EditLabourCurveSettings();
    }

    // A labour range entered through the labour-range dialog.
    void EnterRange(const COleDateTime& start, const COleDateTime& end, int nAmount)
    {
        ScriptedDialogs dialogs;
        dialogs.On(IDD_LABOUR_RANGE, [&](CDialogArgs& args) -> INT_PTR {
            static_cast<CLabourRangeDlgArgs&>(args).m_pRange->m_nAmount = nAmount;
            return IDOK;
        });
        Project().EnterLabourRange(start, end, nAmount);
    }

    CRowFlagHeadView* head = nullptr;
    CRowFlagTableView* table = nullptr;
    CRowFlagHeadView* caption = nullptr;
    CLabourResView* labour = nullptr;
};

} // namespace charttest
