#pragma once
// Input to the time-scaled view of a fixture through the window system's
// road (WM_SETCURSOR, capture and cursor confinement as a user's input
// meets them), with the real dialogs' templates registered.

#include "dialogs/RegisterDialogs.h"
#include "model/NetPlanDoc.h"
#include "platform/ui/SyntheticInput.h"
#include "tests/diagrams/ScaleArrowFixture.h"

namespace scalearrowtest {

class ScaleArrowInput : public ScaleArrowFixture {
protected:
    ScaleArrowInput() { RegisterDialogTemplates(); }
    ~ScaleArrowInput() override
    {
        // Input state is the whole program's: nothing held may reach the
        // next test.
        ClipCursor(nullptr);
        ReleaseCapture();
    }

    void Mode(int nMode) { doc.SetEditMode(nMode); }
    CPoint Screen(int x, int y) const
    {
        CPoint point(x, y);
        view->ClientToScreen(&point);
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
        MoveTo((from.x + to.x) / 2, (from.y + to.y) / 2);
        Release(to.x, to.y);
    }
    void DoubleClick(int x, int y)
    {
        MoveTo(x, y);
        SynthDoubleClick(MouseButton::Left, Screen(x, y));
    }
    std::vector<std::string> TipTexts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < 6; ++i)
            texts.push_back(Text(view->GetToolTip().GetText(i)));
        return texts;
    }

    // P (2 days), A (5 days) and Q in a chain on row 1 from the plan start
    // on a 20-pixel day scale, rows 25 pixels apart, A's arrow moved down
    // to row 2 once the view is open, taking its end node along: it leaves
    // its node at (100, 25) through the bend (104, 50) and runs on row 2
    // into the node at (200, 50), entering it at (191, 50).
    void OpenRaisedArrow()
    {
        DayScale(20);
        Arrows().SetStaggerNodes(FALSE);
        Arrows().SetLayerSpacing(25);
        builder.Add("P", 2);
        builder.Add("A", 5, {{"P"}});
        builder.Add("Q", 2, {{"A"}});
        OpenView();
        Project().MoveLineToRow(&Arrow("A"), 2);
    }
};

} // namespace scalearrowtest
