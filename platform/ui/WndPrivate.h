#pragma once
// Private to platform/ui: the part of a window that talks to the toolkit.

#include <QCursor>
#include <QRegion>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/WindowSurface.h"
#include "platform/ui/Wnd.h"

class QScrollBar;
class QTimer;

struct WndImpl {
    CWnd* wnd = nullptr;
    QWidget* widget = nullptr;
    std::unique_ptr<CWindowSurface> surface;
    CWnd* parent = nullptr;
    CWnd* owner = nullptr;
    std::vector<CWnd*> children;
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    CString text;
    const void* icons[2]{}; // small, big
    QRegion update;
    unsigned invalidations = 0; // counts additions to the update area
    bool erase = false;
    bool destroying = false;
    bool enabled = true;
    CSize lastSize;
    std::map<UINT_PTR, QTimer*> timers;
    SCROLLINFO scroll[2]{};
    // The window's own bars (SB_HORZ, SB_VERT) along its right and bottom
    // edges, outside the client area; only windows that draw themselves have
    // them (a toolkit control shows its own).
    bool ownBars = false;
    bool scrollShown[2]{};
    QScrollBar* bars[2]{};
    QWidget* corner = nullptr;
    // The cursor the widget shows (-1 its own, else the cursor id), and the
    // widget's own cursor as it was before the window first set one.
    int shownCursor = -2;
    bool classCursorKnown = false;
    bool hasClassCursor = false;
    QCursor classCursor;

    // The window's widget as seen by the toolkit (created by Create).
    static QWidget* Widget(const CWnd* pWnd) { return pWnd && pWnd->m_hWnd ? pWnd->m_hWnd->widget : nullptr; }
    // Lays out the bars, then sends WM_SIZE when the client size differs
    // from the last one sent.
    void SyncSize();
    // The widget less the bars that show.
    QSize ClientSize() const;
    // Places, shows and hides the window's own bars.
    void LayoutBars();
    // Shows the back image in the widget.
    void Paint(QWidget* target, const QRegion& area);
    // Asks the toolkit for a repaint so that WM_PAINT follows from the loop.
    void ScheduleUpdate();
};

// Makes the widget of a window being created. Controls that embed a
// toolkit widget of their own pass a factory; the default is a plain widget
// that shows the back image and forwards input.
using WidgetFactory = QWidget* (*)(WndImpl* impl, QWidget* parent);
void SetNextWidgetFactory(WidgetFactory factory);
// The widget of a top-level frame: a main window that docking bars dock to.
QWidget* CreateFrameWidget(WndImpl* impl, QWidget* parent);

// The input road shared by the toolkit's events and synthetic input.
void DeliverMouse(UINT message, POINT ptScreen);
// FALSE when nobody has the focus or the application's filter took the key,
// so that it types nothing.
bool DeliverKey(UINT message, UINT nVirtKey);
// Typed text (UTF-8) reaches the window as WM_CHAR, one message per GBK
// byte: a two-byte character arrives as its lead byte, then its trail byte.
void DeliverTypedText(CWnd* pTarget, const std::string& utf8);
// Across: a sideways wheel, delivered with MK_SHIFT as Shift and the wheel.
// The window under the point scrolls unless a target is given.
void DeliverWheel(POINT ptScreen, int delta, bool across = false, CWnd* pTarget = nullptr);
UINT VirtualKeyFromQt(int key);
