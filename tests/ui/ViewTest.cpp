// Views of a document: the first update, broadcasts that skip the sender,
// painting through OnDraw, activation by a click, and the scroll view's
// scrolling through the mapping.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Document.h"
#include "platform/core/SystemMetrics.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/SyntheticInput.h"
#include "platform/ui/WindowSurface.h"

namespace {

// Records the sender and hint of each update and counts the paints, so tests can tell who was
// notified and how often. The frame creates it through its runtime class, which is why it needs
// the dynamic creation macros.
class CountingView : public CView {
    DECLARE_DYNCREATE(CountingView)
public:
    struct Update {
        CView* sender;
        LPARAM hint;
    };
    std::vector<Update> updates;
    int draws = 0;

    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override
    {
        updates.push_back({pSender, lHint});
        // The base class invalidates the view, and the first-update test relies on that for its
        // update rectangle.
        CView::OnUpdate(pSender, lHint, pHint);
    }
    void OnDraw(CDC* pDC) override
    {
        ++draws;
        RECT r;
        GetClientRect(&r);
        // A colour a blank window would not have, so reading it back proves that OnDraw did the
        // painting.
        pDC->FillSolidRect(&r, RGB(10, 20, 30));
    }
};
IMPLEMENT_DYNCREATE(CountingView, CView)

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Document and frame are members of the fixture, so neither may delete itself when it
        // closes.
        doc.m_bAutoDelete = FALSE;
        frame.m_bAutoDelete = FALSE;
        ASSERT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300}));
        // Tells CreateView which class to build and which document the new view joins. The
        // pointers it returns are borrowed: a view deletes itself when its window is destroyed.
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CountingView);
        context.m_pCurrentDoc = &doc;
        first = static_cast<CountingView*>(frame.CreateView(&context, AFX_IDW_PANE_FIRST));
        second = static_cast<CountingView*>(frame.CreateView(&context, AFX_IDW_PANE_FIRST + 1));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        second->MoveWindow(0, 200, 400, 100);
        frame.RecalcLayout();
    }
    // Destroying the frame destroys the views while the document is still alive. doc is also
    // declared before frame, so it is destructed after it.
    void TearDown() override { frame.DestroyWindow(); }

    CDocument doc;
    CFrameWnd frame;
    CountingView* first = nullptr;
    CountingView* second = nullptr;
};

TEST_F(ViewTest, ViewsJoinTheirDocumentAndGetOneFirstUpdate)
{
    EXPECT_EQ(doc.GetViewCount(), 2);
    EXPECT_EQ(first->GetDocument(), &doc);
    frame.InitialUpdateFrame(&doc, TRUE);
    // An ASSERT, because the next lines index the first entry.
    ASSERT_EQ(first->updates.size(), 1u);
    EXPECT_EQ(first->updates[0].sender, nullptr);
    EXPECT_EQ(first->updates[0].hint, 0);
    EXPECT_EQ(second->updates.size(), 1u);
    EXPECT_EQ(frame.GetActiveView(), first);
    // The default update repaints the whole view.
    RECT update;
    ASSERT_TRUE(first->GetUpdateRect(&update));
    RECT client;
    first->GetClientRect(&client);
    EXPECT_EQ(CRect(update), CRect(client));
}

TEST_F(ViewTest, UpdateAllViewsReachesEveryViewButTheSender)
{
    // No initial update has run in this test, so both lists start empty. The broadcast from first
    // gives second one entry; the one without a sender then brings the totals to 1 and 2.
    doc.UpdateAllViews(first, 42);
    EXPECT_TRUE(first->updates.empty());
    ASSERT_EQ(second->updates.size(), 1u);
    EXPECT_EQ(second->updates[0].sender, first);
    EXPECT_EQ(second->updates[0].hint, 42);

    doc.UpdateAllViews(nullptr, 7);
    EXPECT_EQ(first->updates.size(), 1u);
    EXPECT_EQ(second->updates.size(), 2u);
}

TEST_F(ViewTest, PaintingDrawsThroughOnDraw)
{
    // Flushes any paint still pending from the setup, so the counter measures only the Invalidate
    // below.
    first->UpdateWindow();
    first->draws = 0;
    first->Invalidate();
    first->UpdateWindow();
    EXPECT_EQ(first->draws, 1);
    EXPECT_EQ(first->GetSurface()->GetPixel(3, 3), RGB(10, 20, 30));
    // Nothing is invalid now, so this call must not draw again.
    first->UpdateWindow();
    EXPECT_EQ(first->draws, 1);
}

TEST_F(ViewTest, AClickActivatesTheViewInItsFrame)
{
    // Starts with the other view active, so the click has something to change.
    frame.SetActiveView(first);
    POINT at{10, 10};
    second->ClientToScreen(&at);
    SynthClick(MouseButton::Left, at);
    EXPECT_EQ(frame.GetActiveView(), second);
    EXPECT_EQ(CWnd::GetFocus(), second);
}

TEST_F(ViewTest, ADestroyedViewLeavesItsDocumentAndFrame)
{
    frame.SetActiveView(second);
    // second points to a deleted object from here on and must not be used again. The broadcast
    // below shows that the document has dropped it from its list.
    second->DestroyWindow(); // deletes itself
    EXPECT_EQ(doc.GetViewCount(), 1);
    EXPECT_EQ(frame.GetActiveView(), nullptr);
    doc.UpdateAllViews(nullptr);
    EXPECT_EQ(first->updates.size(), 1u);
}

TEST_F(ViewTest, PrintingWithoutAPageCountStopsAfterTheFirstPage)
{
    struct Case {
        const char* name;
        UINT maxPage;
        UINT curPage;
        BOOL goesOn;
    };
    const Case cases[] = {
        {"no count, first page", 0xFFFF, 1, TRUE},
        {"no count, second page", 0xFFFF, 2, FALSE},
        {"three pages, second", 3, 2, TRUE},
    };
    for (const Case& c : cases) {
        CPrintInfo info;
        // 0xFFFF stands for an unknown page count. Page 1 is then printed and page 2 ends the job,
        // while a known count of 3 lets page 2 go on.
        info.SetMaxPage(c.maxPage);
        info.m_nCurPage = c.curPage;
        CDC dc;
        first->OnPrepareDC(&dc, &info);
        EXPECT_EQ(info.m_bContinuePrinting, c.goesOn) << c.name;
    }
}

// OnDraw uses fixed document coordinates and does not look at the scroll position. If the dot
// moves on the surface, the mapping set up before the drawing has moved it.
class DotScrollView : public CScrollView {
    DECLARE_DYNCREATE(DotScrollView)
public:
    void OnDraw(CDC* pDC) override
    {
        RECT all{0, 0, 1000, 800};
        pDC->FillSolidRect(&all, RGB(255, 255, 255));
        pDC->SetPixel(5, 45, RGB(200, 0, 0)); // drawing coordinates
    }
};
IMPLEMENT_DYNCREATE(DotScrollView, CScrollView)

TEST_F(ViewTest, ScrollViewScrollsThroughTheMapping)
{
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(DotScrollView);
    auto* view = static_cast<DotScrollView*>(frame.CreateView(&context, AFX_IDW_PANE_FIRST + 2));
    ASSERT_NE(view, nullptr);
    view->MoveWindow(0, 0, 200, 100);
    // The document is 1000 by 800, a page step is 100 by 50 and a line step 10 by 20. The expected
    // positions below follow from these.
    view->SetScrollSizes(MM_TEXT, CSize(1000, 800), CSize(100, 50), CSize(10, 20));
    view->UpdateWindow();
    EXPECT_EQ(view->GetSurface()->GetPixel(5, 45), RGB(200, 0, 0));

    struct Case {
        const char* name;
        UINT code;
        int expectedY;
    };
    // The cases run in order on one view, each starting where the last one ended: 0 + 20 = 20, +
    // 50 = 70, - 20 = 50, then 0. The bottom is the document height less the visible height, so a
    // bar 17 high would give 800 - 83 = 717. Reordering the rows changes the expected values.
    const Case cases[] = {
        {"line down", SB_LINEDOWN, 20},
        {"page down", SB_PAGEDOWN, 70},
        {"line up", SB_LINEUP, 50},
        {"top", SB_TOP, 0},
        // The horizontal bar takes its height from the 100 pixels.
        {"bottom", SB_BOTTOM, 800 - (100 - GetSystemMetrics(SM_CYHSCROLL))},
    };
    for (const Case& c : cases) {
        view->SendMessage(WM_VSCROLL, MakeScrollWParam(c.code, 0), 0);
        EXPECT_EQ(view->GetScrollPosition().y, c.expectedY) << c.name;
    }
    // The thumb position is absolute, not a step. The surface is read afterwards without
    // UpdateWindow, so scrolling itself must leave the view repainted. The dot at 45 then shows at
    // 45 - 40 = 5.
    view->SendMessage(WM_VSCROLL, MakeScrollWParam(SB_THUMBTRACK, 40), 0);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 40));
    // The dot moved up with the drawing.
    EXPECT_EQ(view->GetSurface()->GetPixel(5, 5), RGB(200, 0, 0));
    EXPECT_NE(view->GetSurface()->GetPixel(5, 45), RGB(200, 0, 0));
    // The splitter's packed request scrolls the same way.
    EXPECT_TRUE(view->OnScroll(SB_LINEDOWN | 0xFF00u, 0));
    // The low byte holds the horizontal code and the high byte the vertical one, with 0xFF meaning
    // no movement. One line right adds 10 to x, and y stays at 40.
    EXPECT_EQ(view->GetScrollPosition(), CPoint(10, 40));
    // Both bytes ask for no movement, so nothing scrolls and the result is FALSE.
    EXPECT_FALSE(view->OnScroll(0xFFFFu, 0));
}

} // namespace
