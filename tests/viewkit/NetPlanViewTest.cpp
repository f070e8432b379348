// The base view: binding to the document's project, scroll requests turned
// into the view's own scroll messages, and the conversions between client
// and drawing coordinates.

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "model/NetPlanDoc.h"
#include "platform/ui/FrameWnd.h"
#include "viewkit/NetPlanView.h"

namespace {

// A pane that records the scroll messages it gets and lets the test move
// its scroll origin.
class ScrollRecordingView : public CNetPlanView {
    // CreateView builds the pane from its runtime class, which needs this macro and a default
    // constructor.
    DECLARE_DYNCREATE(ScrollRecordingView)
public:
    struct Scroll {
        UINT message;
        UINT code;
        UINT pos;
    };
    std::vector<Scroll> scrolls;

    // Both handlers record the message without calling the base class, so a request leaves the
    // view's origin where it was.
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) override { scrolls.push_back({WM_HSCROLL, nSBCode, nPos}); }
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) override { scrolls.push_back({WM_VSCROLL, nSBCode, nPos}); }
    // Writes the origin directly, so a test can use values that no scroll bar range has to allow.
    void SetOrigin(int x, int y) { m_ptOrigin = CPoint(x, y); }
};
IMPLEMENT_DYNCREATE(ScrollRecordingView, CNetPlanView)

class NetPlanViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The document and the frame are members of the fixture, so neither may delete itself when
        // it is closed or destroyed.
        doc.m_bAutoDelete = FALSE;
        frame.m_bAutoDelete = FALSE;
        ASSERT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300}));
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(ScrollRecordingView);
        context.m_pCurrentDoc = &doc;
        view = static_cast<ScrollRecordingView*>(frame.CreateView(&context, AFX_IDW_PANE_FIRST));
        ASSERT_NE(view, nullptr);
        // The client area is fixed at 320 x 200 because the view rectangle test adds these numbers
        // to the origin.
        view->MoveWindow(0, 0, 320, 200);
    }
    void TearDown() override { frame.DestroyWindow(); }

    CNetPlanDoc doc;
    CFrameWnd frame;
    ScrollRecordingView* view = nullptr;
};

TEST_F(NetPlanViewTest, InitialUpdateBindsTheMainProjectAndItsSettings)
{
    // Creating the view with a document does not yet bind the project; that happens in
    // OnInitialUpdate.
    EXPECT_EQ(view->GetProject(), nullptr);
    view->OnInitialUpdate();
    EXPECT_EQ(view->GetProject(), &doc.GetProject());
    // Comparing addresses shows that the view refers to the settings inside the project and holds
    // no copy that could go stale.
    EXPECT_EQ(view->GetPlanSetting(), &doc.GetProject().m_planSetting);
}

TEST_F(NetPlanViewTest, ScrollRequestsReachTheViewAsItsOwnScrollMessages)
{
    struct Row {
        const char* name;
        UINT code;
        BOOL result;
        std::vector<ScrollRecordingView::Scroll> sent;
    };
    // The low byte of the code is the horizontal request and the high byte the vertical one, with
    // 0xFF for none. 0x0703 splits into 3, page right, and 7, bottom. In 0x0104 the low byte 4 is
    // a thumb position and is dropped, while the high byte 1 still sends a line down. The result
    // is TRUE when at least one message goes out.
    const std::vector<Row> rows = {
        {"no request on either axis", 0xFFFF, FALSE, {}},
        {"thumb position is not forwarded", 0x0104, TRUE, {{WM_VSCROLL, SB_LINEDOWN, 0}}},
        {"horizontal line left only", 0xFF00, TRUE, {{WM_HSCROLL, SB_LINELEFT, 0}}},
        {"both axes, horizontal first", 0x0703, TRUE, {{WM_HSCROLL, SB_PAGERIGHT, 0}, {WM_VSCROLL, SB_BOTTOM, 0}}},
        {"thumb tracking and top", 0x0605, TRUE, {{WM_HSCROLL, SB_THUMBTRACK, 0}, {WM_VSCROLL, SB_TOP, 0}}},
        {"end of scroll is above the forwarded codes", 0x0808, FALSE, {}},
        {"thumb position on both axes", 0x0404, FALSE, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one view, so the messages of the previous row must go first.
        view->scrolls.clear();
        // The position given with the request never reaches the view.
        EXPECT_EQ(view->OnScroll(row.code, 1234, TRUE), row.result);
        // The sizes must match before the loop indexes both lists.
        ASSERT_EQ(view->scrolls.size(), row.sent.size());
        for (std::size_t i = 0; i < row.sent.size(); ++i) {
            EXPECT_EQ(view->scrolls[i].message, row.sent[i].message);
            EXPECT_EQ(view->scrolls[i].code, row.sent[i].code);
            EXPECT_EQ(view->scrolls[i].pos, 0u);
        }
    }
}

TEST_F(NetPlanViewTest, ClientAndDrawingCoordinatesConvertBothWays)
{
    struct Row {
        const char* name;
        CPoint origin;
        CPoint client;
        CPoint drawing;
    };
    // Origins beyond 16 bits must not wrap.
    const std::vector<Row> rows = {
        {"no scroll", {0, 0}, {15, 25}, {15, 25}},
        {"scrolled", {300, 120}, {15, 25}, {315, 145}},
        {"far right and down", {100000, 70000}, {-5, 40}, {99995, 70040}},
        {"near the 32-bit limit", {INT_MAX - 10, 0}, {10, -3}, {INT_MAX, -3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A drawing coordinate is the client coordinate plus the origin: 300 + 15 = 315. In the
        // last row INT_MAX - 10 + 10 reaches INT_MAX exactly, without overflowing.
        view->SetOrigin(row.origin.x, row.origin.y);
        POINT pt = row.client;
        view->ClientToDrawing(&pt);
        EXPECT_EQ(pt.x, row.drawing.x);
        EXPECT_EQ(pt.y, row.drawing.y);
        // The point is converted in place, so this starts from the drawing coordinates just
        // computed and must lead back to the client ones.
        view->DrawingToClient(&pt);
        EXPECT_EQ(pt.x, row.client.x);
        EXPECT_EQ(pt.y, row.client.y);
    }
}

TEST_F(NetPlanViewTest, ViewRectIsTheClientAreaMovedByTheOrigin)
{
    // 70000 does not fit in 16 bits, so a truncated origin would show. The right edge is 70000 +
    // 320 and the bottom 45 + 200.
    view->SetOrigin(70000, 45);
    RECT r;
    view->GetViewRect(&r);
    EXPECT_EQ(r.left, 70000);
    EXPECT_EQ(r.top, 45);
    EXPECT_EQ(r.right, 70320);
    EXPECT_EQ(r.bottom, 245);
}

TEST_F(NetPlanViewTest, BaseAnswersScrollToWithZeroAndHasNoDrawing)
{
    // An origin other than zero lets the rectangle below prove that the scroll-to message moved
    // nothing, not even back to the start.
    view->SetOrigin(10, 20);
    EXPECT_EQ(view->SendMessage(WM_DIAGRAM_SCROLLTO, 500, 700), 0);
    RECT r;
    view->GetViewRect(&r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_TRUE(view->scrolls.empty());
    EXPECT_EQ(view->GetDrawingSize(), CSize(0, 0));
    EXPECT_TRUE(view->m_bUpdateNavigator);
}

} // namespace
