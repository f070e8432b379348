#pragma once
// A diagram view of the benchmarks: a generated project shown headless in a
// view of a given client size, bound to the project without a document,
// and the part of its drawing that holds the most nodes.

#include <functional>
#include <map>
#include <memory>

#include "bench/GeneratedProject.h"
#include "model/Node.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MainFrameServices.h"

template <class View>
struct ShownDiagram {
    std::unique_ptr<GeneratedProject> generated;
    std::unique_ptr<CFrameWnd> frame;
    View* view = nullptr;
};

// One generated project per size, shown in a view of the given client size.
// The views live as long as the process, as the toolkit's application does:
// the window registry may be gone before static objects are destroyed.
template <class View>
ShownDiagram<View>& ShownProject(int works, int cx, int cy)
{
    [[maybe_unused]] static auto* services = new CMainFrameServicesStub;
    static auto* shown = new std::map<int, ShownDiagram<View>>;
    ShownDiagram<View>& s = (*shown)[works];
    if (s.view == nullptr) {
        EnsureGuiApplication();
        s.generated = std::make_unique<GeneratedProject>(works);
        s.generated->DropSnapshots();
        s.frame = std::make_unique<CFrameWnd>();
        s.frame->m_bAutoDelete = FALSE;
        s.frame->Create(nullptr, "bench", WS_OVERLAPPEDWINDOW, RECT{0, 0, cx + 40, cy + 60});
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(View);
        s.view = static_cast<View*>(s.frame->CreateView(&context, AFX_IDW_PANE_FIRST));
        s.view->MoveWindow(0, 0, cx, cy);
        s.view->Bind(&s.generated->project);
        s.view->OnInitialUpdate();
    }
    return s;
}

// The corner of the part of the drawing, on a grid of parts of that size,
// that holds the most node centres: the generated networks are spread thin
// over a large drawing, and most parts show only legs passing through.
inline CPoint BusiestPart(const CVelkoryject& project, int cx, int cy,
                          const std::function<CPoint(const CNode&)>& centreOf)
{
    std::map<std::pair<int, int>, int> nodes;
    for (INT_PTR i = 0; i < project.m_arrDisplayNodes.GetSize(); ++i) {
        const CPoint c = centreOf(*project.m_arrDisplayNodes.GetAt(i));
        ++nodes[{std::max(0, static_cast<int>(c.x)) / cx, std::max(0, static_cast<int>(c.y)) / cy}];
    }
    std::pair<int, int> busiest{0, 0};
    int most = -1;
    for (const auto& [part, count] : nodes) {
        if (count > most) {
            most = count;
            busiest = part;
        }
    }
    return CPoint(busiest.first * cx, busiest.second * cy);
}

// Paints the view's visible part into a bitmap of that size as often as
// the state asks, and counts one pixel in sixteen that the paint inked: a
// repaint that drew nothing would be fast for the wrong reason.
template <class View, class State>
int RepaintAndCountInk(State& state, View& view, int cx, int cy)
{
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, cx, cy);
    CBitmap* old = screen.SelectObject(&bitmap);
    for (auto _ : state)
        view.DrawTo(&screen);
    int inked = 0;
    for (int y = 0; y < cy; y += 4) {
        for (int x = 0; x < cx; x += 4)
            inked += screen.GetPixel(x, y) != RGB(255, 255, 255) ? 1 : 0;
    }
    screen.SelectObject(old);
    return inked;
}
