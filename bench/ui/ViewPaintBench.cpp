// A full repaint of a 1920 x 1080 view that draws nothing: what every paint
// pays before the view draws its first line (painting context, off-screen
// buffer, its fill and the copy back). Goal: under 4 ms. Beside it, a plain
// QPainter filling an image of that size and copying it into another, the
// least such a paint can cost.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "bench/ui/OffscreenApplication.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/View.h"
#include "viewkit/OffscreenDC.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Paints as the diagram views do: no erase, everything through the buffer.
class EmptyView : public CView {
    DECLARE_DYNCREATE(EmptyView)
public:
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnDraw(CDC* pDC) override { COffscreenDC dc(pDC); }
};
IMPLEMENT_DYNCREATE(EmptyView, CView)

void BM_EmptyFullViewPaint(benchmark::State& state)
{
    EnsureOffscreenApplication();
    CFrameWnd frame;
    frame.m_bAutoDelete = FALSE;
    frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, RECT{0, 0, kWidth + 40, kHeight + 40});
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(EmptyView);
    CView* view = static_cast<CView*>(frame.CreateView(&context, AFX_IDW_PANE_FIRST));
    view->MoveWindow(0, 0, kWidth, kHeight);
    view->UpdateWindow();
    for (auto _ : state) {
        view->Invalidate(FALSE);
        view->UpdateWindow();
    }
    frame.DestroyWindow();
}
BENCHMARK(BM_EmptyFullViewPaint)->Unit(benchmark::kMillisecond);

void BM_QPainterFillAndCopy(benchmark::State& state)
{
    EnsureOffscreenApplication();
    QImage back(kWidth, kHeight, QImage::Format_RGB32);
    QImage screen(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        back.fill(Qt::white);
        QPainter p(&screen);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, back);
    }
}
BENCHMARK(BM_QPainterFillAndCopy)->Unit(benchmark::kMillisecond);

} // namespace
