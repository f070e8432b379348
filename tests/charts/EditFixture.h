#pragma once
// The bar chart's mouse editing on a chart fixture: input through the
// window system's road, with the real dialogs' templates registered. Fixture
// Q with a third work: "1" (5 days) finish to start "2" (5 days), and "3"
// (5 days, unrelated) on row 2, relation links shown. Client pixels: "1"
// runs 60..110 at y 8, "2" 110..160 at y 24, "3" 60..110 at y 40; the
// unstarted "1" and "3" have their front-line points at x 60.

#include <algorithm>
#include <string>
#include <vector>

#include "charts/GantView.h"
#include "dialogs/RegisterDialogs.h"
#include "model/Calendar.h"
#include "model/GantSeting.h"
#include "model/PosRelat.h"
#include "platform/ui/SyntheticInput.h"
#include "platform/ui/Wnd.h"
#include "tests/charts/ChartFixture.h"

namespace charttest {

// The chart with its drag state in view.
class EditableChart : public CGantView {
    DECLARE_DYNCREATE(EditableChart)
public:
    CPoint DragOrigin() const { return m_ptDragOrigin; }
    CPoint DragLast() const { return m_ptDragLast; }
};

// Input to the chart of a fixture, through the window system's road.
template <class Fixture>
class ChartInput : public Fixture {
public:
    ChartInput() { RegisterDialogTemplates(); }
    ~ChartInput()
    {
        // Input state is the whole program's: nothing held may reach the
        // next test.
        ClipCursor(nullptr);
        ReleaseCapture();
    }

    EditableChart& Show() { return static_cast<EditableChart&>(this->ShowChart(RUNTIME_CLASS(EditableChart))); }
    void Mode(int nMode) { this->doc.SetEditMode(nMode); }

    CPoint Screen(int x, int y) const
    {
        CPoint point(x, y);
        this->view->ClientToScreen(&point);
        return point;
    }
    void MoveTo(int x, int y) { SynthMouseMove(Screen(x, y)); }
    void Press(int x, int y)
    {
        MoveTo(x, y);
        SynthButtonDown(MouseButton::Left, Screen(x, y));
    }
    void Release(int x, int y)
    {
        MoveTo(x, y);
        SynthButtonUp(MouseButton::Left, Screen(x, y));
    }
    void Drag(CPoint from, CPoint to)
    {
        Press(from.x, from.y);
        Release(to.x, to.y);
    }
    void DoubleClick(int x, int y)
    {
        MoveTo(x, y);
        SynthDoubleClick(MouseButton::Left, Screen(x, y));
    }

    bool Confined() const
    {
        RECT clip;
        return GetClipCursor(&clip) != FALSE;
    }
    // The six texts of the drag tip, captions first.
    std::vector<std::string> TipTexts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < 6; ++i)
            texts.push_back(Text(this->view->GetTip().GetText(i)));
        return texts;
    }
};

class EditProject : public ChartInput<QProject> {
public:
    EditProject()
    {
        Add("3", 5);
        EditChartSettings([](CGantSeting& s) { s.m_bRelationLines = TRUE; });
    }

    // A bar's start or finish on the chart, client pixels.
    CPoint StartOf(const char* code) { return BarPoint(code, true); }
    CPoint FinishOf(const char* code) { return BarPoint(code, false); }

    // Answers the work dialog with a new work "N" of 2 days, keeping the
    // relations the operation proposed.
    void EnterNewWork(ScriptedDialogs& dialogs)
    {
        dialogs.On(IDD_WORK_INFO, [this](CDialogArgs& args) -> INT_PTR {
            EditingBuilder::WorkSpec entry;
            entry.code = "N";
            entry.duration = 2;
            entry.name = "WN";
            EditingBuilder::Enter(Project(), *static_cast<CWorkDialogArgs&>(args).m_pWork, entry);
            return IDOK;
        });
    }

    // Every relation of the main project as "1>2 FS 0", in work order.
    std::vector<std::string> Relations()
    {
        std::vector<std::string> out;
        static const char* const kTypes[] = {"FS", "FF", "SF", "SS"};
        CWorkPtrArray& order = Project().m_arrWorkOrder;
        for (INT_PTR i = 0; i < order.GetSize(); ++i) {
            const CWork* work = order.GetAt(i);
            for (INT_PTR r = 0; r < work->m_arrSuccessors.GetSize(); ++r) {
                const CPosRelat* rel = work->m_arrSuccessors.GetAt(r);
                out.push_back(Text(work->m_strCode) + ">" + Text(rel->m_pWork->m_strCode) + " " +
                              kTypes[rel->m_nType & 3] + " " + std::to_string(rel->m_spanLag.GetTotalDays()));
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    CPoint BarPoint(const char* code, bool bStart)
    {
        const CWork* work = Work(code);
        const COleDateTime& date = bStart ? work->m_time.m_dtEarlyStart : work->m_time.m_dtEarlyFinish;
        CPoint point(Project().GetTimeScale()->DateToX(date, FALSE), work->m_extra[1].m_nBarY);
        view->DrawingToClient(&point);
        return point;
    }
};

} // namespace charttest
