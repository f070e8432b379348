// The cursor reaches the screen: what a window sets while it answers
// WM_SETCURSOR shows on the widget under the mouse (the captured one during
// a drag), standard ids as the toolkit's shapes, the program's own as their
// pictures; the default processing gives a window its own cursor back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "platform/ui/Controls.h"
#include "platform/ui/SyntheticInput.h"
#include "platform/ui/ToolkitWaitCursor.h"
#include "platform/ui/View.h"
#include "platform/ui/WndPrivate.h"

namespace {

class CursorView : public CView {
public:
    UINT cursorId = IDC_SIZEWE; // 0: leave WM_SETCURSOR to the default
    void OnDraw(CDC*) override {}
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override
    {
        if (!cursorId)
            return CView::OnSetCursor(pWnd, nHitTest, message);
        SetCursor(AfxLoadCursor(cursorId));
        return TRUE;
    }
    void PostNcDestroy() override {}
};

class CursorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, nullptr, "cursors", WS_OVERLAPPED | WS_VISIBLE, RECT{100, 100, 500, 300},
                                  nullptr, 0));
        ASSERT_TRUE(left.Create(nullptr, "left", WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 200}, &host, 1));
        ASSERT_TRUE(right.Create(nullptr, "right", WS_CHILD | WS_VISIBLE, RECT{200, 0, 300, 200}, &host, 2));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{300, 0, 400, 30}, &host, 3));
        right.cursorId = 0;
    }
    void TearDown() override { ReleaseCapture(); }
    static Qt::CursorShape ShapeOf(CWnd& w) { return WndImpl::Widget(&w)->cursor().shape(); }
    static POINT At(CWnd& w, int x, int y)
    {
        POINT p{x, y};
        w.ClientToScreen(&p);
        return p;
    }

    CWnd host;
    CursorView left;
    CursorView right;
    CEdit edit;
};

TEST_F(CursorsTest, TheCursorAViewSetsShowsOnItsWidget)
{
    SynthMouseMove(At(left, 50, 50));
    EXPECT_EQ(ShapeOf(left), Qt::SizeHorCursor);
    EXPECT_EQ(AfxCursorId(GetCursor()), IDC_SIZEWE);

    // The program's own cursors are their pictures, the pointer on the
    // pencil's point.
    left.cursorId = 250;
    SynthMouseMove(At(left, 60, 50));
    const QCursor pencil = WndImpl::Widget(&left)->cursor();
    EXPECT_EQ(pencil.shape(), Qt::BitmapCursor);
    EXPECT_EQ(pencil.hotSpot(), QPoint(1, 30));

    // A window that leaves the message to the default shows the arrow.
    SynthMouseMove(At(right, 50, 50));
    EXPECT_EQ(ShapeOf(right), Qt::ArrowCursor);
    EXPECT_EQ(AfxCursorId(GetCursor()), IDC_ARROW);
}

TEST_F(CursorsTest, AControlKeepsItsOwnCursorUnderTheDefaultProcessing)
{
    SynthMouseMove(At(edit, 20, 10));
    EXPECT_EQ(ShapeOf(edit), Qt::IBeamCursor);
    EXPECT_EQ(AfxCursorId(GetCursor()), IDC_ARROW);
}

TEST_F(CursorsTest, DuringACaptureTheCapturedWindowShowsTheCursor)
{
    SynthMouseMove(At(right, 50, 50));
    left.SetCapture();
    SetCursor(AfxLoadCursor(IDC_SIZENS));
    EXPECT_EQ(ShapeOf(left), Qt::SizeVerCursor);
    EXPECT_EQ(ShapeOf(right), Qt::ArrowCursor);
    // No cursor at all hides it.
    SetCursor(nullptr);
    EXPECT_EQ(ShapeOf(left), Qt::BlankCursor);
}

TEST(ToolkitWaitCursorTest, LongOperationsShowTheBusyShapeUntilTheOutermostWaitEnds)
{
    IWaitCursor* previous = SetWaitCursor(ToolkitWaitCursor());
    {
        CWaitCursor outer;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            CWaitCursor inner;
            QApplication::changeOverrideCursor(Qt::ArrowCursor); // a message box came and went
            inner.Restore();
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        EXPECT_NE(QApplication::overrideCursor(), nullptr) << "the outer wait still lasts";
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EndWaitCursor(); // an end without a begin changes nothing
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    SetWaitCursor(previous);
}

} // namespace
