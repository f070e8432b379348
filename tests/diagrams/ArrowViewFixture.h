#pragma once
// A document whose main project is built through the editing operations,
// shown in a logic arrow view inside a plain frame, with the main frame's
// services stubbed and the real dialogs' templates registered; input goes
// through the window system's road.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagrams/ArrowView.h"
#include "dialogs/RegisterDialogs.h"
#include "model/NetPlanDoc.h"
#include "model/PreRelat.h"
#include "model/RelatLine.h"
#include "model/WorkLine.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/SyntheticInput.h"
#include "tests/support/EditingBuilder.h"

namespace arrowviewtest {

inline std::string Text(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

class ArrowViewFixture : public ::testing::Test {
protected:
    ArrowViewFixture()
    {
        RegisterDialogTemplates();
        doc.m_bAutoDelete = FALSE;
        frame.m_bAutoDelete = FALSE;
        Project().InitNewProject();
        Project().m_planInfo.SetPlanStart(COleDateTime(2024, 1, 1, 0, 0, 0));
    }
    ~ArrowViewFixture() override
    {
        // Input state is the whole program's: nothing held may reach the
        // next test.
        ClipCursor(nullptr);
        ReleaseCapture();
        if (frame.GetSafeHwnd() != nullptr)
            frame.DestroyWindow();
    }

    CVelkoryject& Project() { return doc.GetProject(); }
    CArrowSetting& Arrows() { return Project().m_planSetting.m_arrowSetting; }
    CWork& W(const char* code) { return *Project().FindWork(code); }
    CWorkLine& Arrow(const char* code)
    {
        return *static_cast<CWorkLine*>(Project().m_arrLines.GetAt(W(code).m_nLineIndex));
    }
    // The live dummy arrows of the display network, in line order.
    std::vector<CRelatLine*> Dummies()
    {
        std::vector<CRelatLine*> out;
        for (INT_PTR i = 0; i < Project().m_arrDisplayLines.GetSize(); ++i) {
            CLine* line = Project().m_arrDisplayLines.GetAt(i);
            if (!line->m_bDeleted && line->IsKindOf(RUNTIME_CLASS(CRelatLine)))
                out.push_back(static_cast<CRelatLine*>(line));
        }
        return out;
    }
    std::vector<std::string> Predecessors(const char* code)
    {
        static const char* const kTypes[] = {"FS", "FF", "SF", "SS"};
        std::vector<std::string> out;
        const CWork& work = W(code);
        for (INT_PTR i = 0; i < work.m_arrPredecessors.GetSize(); ++i) {
            const CPreRelat* r = work.m_arrPredecessors.GetAt(i);
            out.push_back(Text(r->m_pWork->m_strCode) + " " + kTypes[r->m_nType & 3] + " " +
                          std::to_string(static_cast<int>(r->m_spanLag.GetTotalDays())));
        }
        return out;
    }

    CArrowView& OpenView(int cx = 900, int cy = 500)
    {
        EXPECT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, cx + 60, cy + 80}));
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CArrowView);
        context.m_pCurrentDoc = &doc;
        view = static_cast<CArrowView*>(frame.CreateView(&context, AFX_IDW_PANE_FIRST));
        view->MoveWindow(0, 0, cx, cy);
        view->OnInitialUpdate();
        return *view;
    }

    // Input in client coordinates of the view.
    void Mode(int nMode) { doc.SetEditMode(nMode); }
    CPoint Screen(CPoint client) const
    {
        view->ClientToScreen(&client);
        return client;
    }
    void MoveTo(CPoint at) { SynthMouseMove(Screen(at)); }
    void Drag(CPoint from, CPoint to)
    {
        MoveTo(from);
        SynthButtonDown(MouseButton::Left, Screen(from));
        MoveTo(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
        MoveTo(to);
        SynthButtonUp(MouseButton::Left, Screen(to));
    }
    void DoubleClick(CPoint at)
    {
        MoveTo(at);
        SynthDoubleClick(MouseButton::Left, Screen(at));
    }
    // The middle of a work arrow's horizontal part, in client coordinates.
    CPoint MiddleOf(const char* code)
    {
        CPoint from, to, fromBend, toBend;
        view->GetWorkArrowPoints(&Arrow(code), from, to, fromBend, toBend, 0, 0);
        return CPoint((fromBend.x + toBend.x) / 2, fromBend.y);
    }
    CPoint CentreOf(const CNode* node) { return view->NodeCentre(*node); }

    CMainFrameServicesStub services;
    CNetPlanDoc doc;
    CFrameWnd frame;
    CArrowView* view = nullptr;
    EditingBuilder builder{doc.GetProject()};
};

} // namespace arrowviewtest
