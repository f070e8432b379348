/*
 * Tests add works through the builder, call OpenView, pick an edit mode and then drive the view
 * with the mouse helpers. The helpers take client coordinates of the view and turn them into
 * screen points, so they need view to be set. Centre answers in drawing coordinates, which tests
 * pass on as client coordinates while the view is not scrolled. Document, frame and services are
 * members of the fixture, and TearDown destroys the window while they still exist.
 */
#pragma once
// A document whose main project is built through the editing operations,
// shown in a precedence view inside a plain frame, with the main frame's
// services stubbed so that the view updates and paints, and input through
// the window system's road.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "diagrams/PertView.h"
#include "dialogs/RegisterDialogs.h"
#include "model/NetPlanDoc.h"
#include "model/WorkLine.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/SyntheticInput.h"
#include "model/WorkDialogArgs.h"
#include "tests/support/EditingBuilder.h"
#include "tests/support/ScriptedDialogs.h"
#include "viewkit/ActiveBoxDrawing.h"

namespace perttest {

inline std::string Text(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }
inline std::string CodeOf(const CWork* work) { return work != nullptr ? Text(work->m_strCode) : "-"; }

class PertFixture : public ::testing::Test {
protected:
    PertFixture()
    {
        RegisterActiveBoxDrawing();
        RegisterDialogTemplates();
        // Document and frame are members of the fixture, so neither may delete itself when it is
        // closed or destroyed.
        doc.m_bAutoDelete = FALSE;
        frame.m_bAutoDelete = FALSE;
        Project().InitNewProject();
        Project().m_planInfo.SetPlanStart(COleDateTime(2024, 1, 1, 0, 0, 0));
    }

    // Cursor clipping and mouse capture can outlast a test that stops in the middle of a drag.
    // Dropping them here keeps them from reaching the next test.
    ~PertFixture() override
    {
        ClipCursor(nullptr);
        ReleaseCapture();
    }

    void TearDown() override
    {
        // A test that never opened a window has no handle, and there is nothing to destroy.
        if (frame.GetSafeHwnd() != nullptr)
            frame.DestroyWindow();
    }

    CVelkoryject& Project() { return doc.GetProject(); }
    CPertSeting& Settings() { return Project().m_planSetting.m_pertSetting; }
    // The code must name an existing work, because the result is dereferenced unchecked. Tests
    // that expect a work to be missing call FindWork themselves.
    CWork& W(const char* code) { return *Project().FindWork(code); }
    CLine* Arrow(const char* code) { return Project().m_arrLines.GetAt(W(code).m_nLineIndex); }

    CPertView& OpenView(int cx = 900, int cy = 600)
    {
        // The frame is 40 wider and 60 higher than the view, which leaves room for its borders and
        // caption around the view's area.
        EXPECT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, cx + 40, cy + 60}));
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CPertView);
        context.m_pCurrentDoc = &doc;
        view = static_cast<CPertView*>(frame.CreateView(&context, AFX_IDW_PANE_FIRST));
        view->MoveWindow(0, 0, cx, cy);
        view->OnInitialUpdate();
        return *view;
    }

    // The box centre of a work in drawing coordinates.
    CPoint Centre(const char* code, BOOL bEndBox = FALSE)
    {
        // The point stays at (-1, -1) if the box is not found; the failed expectation is recorded
        // and the test goes on.
        CPoint centre(-1, -1);
        EXPECT_TRUE(view->GetBoxCentre(&W(code), bEndBox, 0, 0, centre));
        return centre;
    }

    // Edits a work through the work dialog, which makes the change.
    void Edit(const char* code, const std::function<void(CWork&)>& change)
    {
        ScriptedDialogs dialogs;
        dialogs.On(IDD_WORK_INFO, [&change](CDialogArgs& args) -> INT_PTR {
            change(*static_cast<CWorkDialogArgs&>(args).m_pWork);
            return IDOK;
        });
        ASSERT_TRUE(Project().EditWork(&W(code)));
    }
    // Puts the works' arrows on that row, as the adjust gesture does.
    void OnRow(int nRow, std::initializer_list<const char*> codes)
    {
        for (const char* code : codes)
            Project().MoveLineToRow(Arrow(code), nRow);
        doc.UpdateAllViews(nullptr, 0, nullptr);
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
        // The halfway stop gives the view a move with the button down that is neither at the press
        // nor at the release.
        MoveTo((from.x + to.x) / 2, (from.y + to.y) / 2);
        Release(to.x, to.y);
    }
    void DoubleClick(int x, int y)
    {
        MoveTo(x, y);
        SynthDoubleClick(MouseButton::Left, Screen(x, y));
    }

    // Declared first, so it is built before the document and the frame and destroyed after them.
    CMainFrameServicesStub services;
    CNetPlanDoc doc;
    CFrameWnd frame;
    CPertView* view = nullptr;
    EditingBuilder builder{doc.GetProject()};
};

} // namespace perttest
