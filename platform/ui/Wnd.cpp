/*
 * Implements windows on top of Qt: each created window has a WndImpl that ties the CWnd object to
 * a widget, a back surface, child links, timers and scroll state. Qt events reach the widget
 * classes, are turned into messages by the Deliver functions, pass the message filter and go
 * through SendMessage, WindowProc and OnWndMsg to DefWindowProc. Painting starts from an update
 * region that CPaintDC takes over. Two process-wide records are shared: the registry of live
 * handles and the input state. A handler may destroy its own window, and the registry is what
 * tells whether a handle may still be used after a message.
 */
#include "platform/ui/Wnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QIcon>
#include <QPixmap>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/core/SystemMetrics.h"
#include "platform/core/TextCodec.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GdiPrivate.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageReflection.h"
#include "platform/ui/ResourceImagesPrivate.h"
#include "platform/ui/WindowSurfacePrivate.h"
#include "platform/ui/WndPrivate.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

// Defined with the application object: the application's message filter.
BOOL AfxInternalPreTranslateMessage(MSG* pMsg);

namespace {

// CreateEx enters a window here and DestroyWindow takes it out. The live set answers for a handle
// without reading through it, byWidget leads from a Qt widget back to its window, and topLevels is
// the stacking order that hit tests walk from its end.
struct Registry {
    std::set<WndImpl*> live;
    std::unordered_map<const QWidget*, WndImpl*> byWidget;
    std::vector<CWnd*> topLevels; // back to front
};

Registry& Windows()
{
    static Registry r;
    return r;
}

// The pointer is compared and not followed, so a handle whose WndImpl has been deleted may be
// asked about. A later window can get the same address, which is why posted messages and timers
// compare the CWnd as well.
bool IsLive(const WndImpl* impl) { return impl && Windows().live.count(const_cast<WndImpl*>(impl)) != 0; }

// One record for the process, filled from the events as they are delivered. GetKeyState,
// GetCursorPos and GetCapture answer from it and do not ask the system.
struct InputState {
    CWnd* capture = nullptr;
    CWnd* focus = nullptr;
    bool clipped = false;
    RECT clip{};
    // In screen coordinates, after the clip rectangle has been applied; SendMessage stamps it on
    // its messages.
    POINT cursor{};
    // Indexed by virtual-key code, with the mouse buttons at VK_LBUTTON, VK_RBUTTON and
    // VK_MBUTTON.
    bool keys[256]{};
    HCURSOR cursorHandle = nullptr;
    CWnd* hover = nullptr; // the window the last mouse message went to
};

InputState& Input()
{
    static InputState s;
    return s;
}

// Good for one window: CreateEx takes the factory and clears the slot, so the window after that
// gets the plain widget again.
WidgetFactory& NextFactory()
{
    static WidgetFactory f = nullptr;
    return f;
}

QString ToQt(const CString& gbk) { return QString::fromStdString(Utf8FromGbk(gbk)); }

// The corner constructor of QRect includes its end point, hence the -1: 0, 0, 10, 10 is 10 wide,
// and a RECT whose left and right are equal has width 0.
QRect ToQRect(const RECT& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

void SetRegion(CRgn& rgn, const QRegion& region)
{
    // The empty rectangle region is made just to obtain a RegionData, whose contents are then
    // replaced.
    rgn.CreateRectRgn(0, 0, 0, 0);
    if (RegionData* data = AsRegion(rgn.m_hObject))
        data->region = region;
}

// A null region, or one without data, counts as empty.
QRegion RegionOf(CRgn* pRgn)
{
    const RegionData* data = pRgn ? AsRegion(pRgn->m_hObject) : nullptr;
    return data ? data->region : QRegion();
}

// Widgets of windows forget their window when it is destroyed, since the
// widget itself is deleted later.
class Detachable {
public:
    virtual ~Detachable() = default;
    virtual void Detach() = 0;
};

// Shows the window's back image and forwards input; Base is QWidget, or
// QMainWindow for top-level frames (which then host docking bars).
template <class Base>
class WndWidgetT : public Base, public Detachable {
public:
    WndWidgetT(WndImpl* impl, QWidget* parent) : Base(parent), m_impl(impl)
    {
        // Base is a template parameter, so its members are not found by plain name; going through
        // a QWidget reference reaches them.
        QWidget& self = *this;
        // Paint covers the area from the back image, so Qt need not clear it first, which would
        // flicker.
        self.setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, Qt reports moves only while a button is held, and WM_MOUSEMOVE and the
        // cursor messages would stop in between.
        self.setMouseTracking(true);
        self.setFocusPolicy(Qt::ClickFocus);
        // Input methods commit their text to the window as typed characters.
        self.setAttribute(Qt::WA_InputMethodEnabled);
    }
    void Detach() override { m_impl = nullptr; }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (m_impl)
            m_impl->Paint(this, e->region());
    }
    // Catches size changes that do not come from MoveWindow, such as the user dragging the
    // window's edge. SyncSize compares with the last size, so an event for a size already handled
    // does nothing.
    void resizeEvent(QResizeEvent*) override
    {
        if (m_impl)
            m_impl->SyncSize();
    }
    void mousePressEvent(QMouseEvent* e) override { Mouse(e, Down(e->button())); }
    void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, Up(e->button())); }
    // For the left, right and middle button the double-click message number is the button-down
    // number plus 2, for example 0x201 and 0x203.
    void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(e, Down(e->button()) + 2); }
    void mouseMoveEvent(QMouseEvent* e) override { Mouse(e, WM_MOUSEMOVE); }
    void wheelEvent(QWheelEvent* e) override
    {
        Modifiers(e->modifiers());
        const QPoint g = e->globalPosition().toPoint();
        // A tilted wheel or a sideways swipe scrolls across, as Shift and
        // the wheel do.
        const QPoint d = e->angleDelta();
        const bool across = d.y() == 0 && d.x() != 0;
        DeliverWheel(POINT{g.x(), g.y()}, across ? d.x() : d.y(), across);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        Modifiers(e->modifiers());
        // Taken before the key message goes out, because its handler may move the focus and the
        // text belongs to the window the key was pressed in.
        CWnd* target = CWnd::GetFocus();
        // False means that no window has the focus, that the filter took the key or that the
        // window is gone. Stopping here keeps an accelerator key from typing its character as
        // well.
        if (!DeliverKey(WM_KEYDOWN, VirtualKeyFromQt(e->key())))
            return;
        // Alt with a key is a menu or system key, never typing.
        if ((e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier))
            return;
        // Alt together with Control gets this far, since AltGr characters are entered with that
        // pair.
        DeliverTypedText(target, e->text().toStdString());
    }
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        // Only committed text is delivered; an event that carries just the composition in progress
        // types nothing.
        if (!e->commitString().isEmpty())
            DeliverTypedText(CWnd::GetFocus(), e->commitString().toStdString());
        e->accept();
    }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        if (query == Qt::ImEnabled)
            return true;
        return Base::inputMethodQuery(query);
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        Modifiers(e->modifiers());
        DeliverKey(WM_KEYUP, VirtualKeyFromQt(e->key()));
    }
    void closeEvent(QCloseEvent* e) override
    {
        // The window decides in its WM_CLOSE handler whether it goes away.
        e->ignore();
        // The event has been refused by now, so Qt closes nothing itself. The default handling of
        // WM_CLOSE destroys the window, and a handler that does nothing keeps it open.
        if (m_impl)
            m_impl->wnd->SendMessage(WM_CLOSE);
    }

private:
    // Buttons other than right and middle, such as the side buttons, count as the left one.
    static UINT Down(Qt::MouseButton b)
    {
        return b == Qt::RightButton ? WM_RBUTTONDOWN : b == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    }
    static UINT Up(Qt::MouseButton b)
    {
        return b == Qt::RightButton ? WM_RBUTTONUP : b == Qt::MiddleButton ? WM_MBUTTONUP : WM_LBUTTONUP;
    }
    static void Modifiers(Qt::KeyboardModifiers m)
    {
        // Set afresh from each event, so a Shift key released while another program had the
        // keyboard does not stay down here.
        Input().keys[VK_SHIFT] = (m & Qt::ShiftModifier) != 0;
        Input().keys[VK_CONTROL] = (m & Qt::ControlModifier) != 0;
        Input().keys[VK_MENU] = (m & Qt::AltModifier) != 0;
    }
    void Mouse(QMouseEvent* e, UINT message)
    {
        Modifiers(e->modifiers());
        const QPoint g = e->globalPosition().toPoint();
        // Passes the screen position, not the widget's own, because DeliverMouse chooses the
        // target itself and a capture may send the message to another window.
        DeliverMouse(message, POINT{g.x(), g.y()});
    }

    WndImpl* m_impl;
};

using WndWidget = WndWidgetT<QWidget>;

// The place the docking bars leave: when the toolkit moves them (a drag, a
// dock widget shown or closed) the frame lays out its client again.
class FrameCentre : public QWidget {
public:
    FrameCentre(QWidget* parent, WndImpl* impl) : QWidget(parent), m_impl(impl)
    {
        // The placeholder just marks a place: the mouse goes through it to the frame, and it
        // paints no background over the frame's image.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    void Detach() { m_impl = nullptr; }

protected:
    void resizeEvent(QResizeEvent*) override { Relayout(); }
    void moveEvent(QMoveEvent*) override { Relayout(); }

private:
    void Relayout()
    {
        // RecalcLayout may move or resize this widget and so come back here; the busy flag breaks
        // that circle. A frame that is being destroyed is not laid out again.
        if (m_busy || !m_impl || m_impl->destroying)
            return;
        m_busy = true;
        if (auto* frame = dynamic_cast<CFrameWnd*>(m_impl->wnd))
            frame->RecalcLayout();
        m_busy = false;
    }
    WndImpl* m_impl;
    bool m_busy = false;
};

// A top-level frame: docking bars dock around a placeholder whose place is
// what the frame lays out itself.
class FrameWidget : public WndWidgetT<QMainWindow> {
public:
    FrameWidget(WndImpl* impl, QWidget* parent) : WndWidgetT<QMainWindow>(impl, parent)
    {
        m_centre = new FrameCentre(this, impl);
        setCentralWidget(m_centre);
        setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
    }
    // The frame widget and its placeholder each hold the WndImpl pointer, so both have to forget
    // it.
    void Detach() override
    {
        WndWidgetT<QMainWindow>::Detach();
        m_centre->Detach();
    }

private:
    FrameCentre* m_centre;
};

// A scroll bar on the screen. The user's actions become scroll codes; the
// thumb follows a drag, but otherwise the bar moves only when its window
// sets the position, as the window system's bars do.
class BarWidget : public QScrollBar, public Detachable {
public:
    BarWidget(WndImpl* impl, int slot, QWidget* parent, Qt::Orientation o)
        : QScrollBar(o, parent), m_impl(impl), m_slot(slot)
    {
        // Qt sends this signal after moving the slider position but before taking it over as the
        // value, which gives Action the chance to put the thumb back.
        connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { Action(action); });
        QObject::connect(this, &QAbstractSlider::sliderReleased, this, [this] {
            // Kept in a local because a message may destroy the window, and Detach then clears
            // m_impl.
            WndImpl* impl = m_impl;
            if (!impl)
                return;
            // The end of a drag is told in two messages, the final position first and then the end
            // of scrolling.
            Send(SB_THUMBPOSITION, sliderPosition());
            if (IsLive(impl))
                Send(SB_ENDSCROLL, 0);
            // A window that did not take the new position gets its thumb moved back to the nPos it
            // last set.
            if (IsLive(impl) && m_impl)
                Sync(impl->scroll[m_slot]);
        });
    }
    void Detach() override { m_impl = nullptr; }
    // Shows the window's scroll state without telling anyone.
    void Sync(const SCROLLINFO& si)
    {
        // Blocked so that setting the range and the value is not taken for an action of the user.
        const QSignalBlocker block(this);
        const int page = static_cast<int>(si.nPage);
        // Qt's maximum is the last position that can be reached, while nMax is the last unit of
        // the range: 0 to 99 with a page of 10 gives 90.
        setRange(si.nMin, std::max(si.nMin, si.nMax - std::max(page - 1, 0)));
        setPageStep(std::max(page, 1));
        setSliderPosition(si.nPos);
        setValue(si.nPos);
    }

protected:
    // The message sent from here may destroy the window, so callers test the handle before going
    // on.
    virtual void Send(UINT nCode, int nPos) = 0;
    // The window a wheel turned over the bar scrolls.
    virtual CWnd* WheelTarget() const = 0;
    void wheelEvent(QWheelEvent* e) override
    {
        // Accepted so that Qt does not pass the wheel on to the parent widget, which would scroll
        // a second time.
        e->accept();
        if (!m_impl)
            return;
        const QPoint d = e->angleDelta();
        const QPoint g = e->globalPosition().toPoint();
        // Over a horizontal bar the wheel scrolls across.
        DeliverWheel(POINT{g.x(), g.y()}, d.y() != 0 ? d.y() : d.x(), orientation() == Qt::Horizontal || d.y() == 0,
                     WheelTarget());
    }
    WndImpl* m_impl;
    int m_slot;

private:
    void Action(int action)
    {
        if (!m_impl)
            return;
        UINT code = SB_ENDSCROLL;
        switch (action) {
        case SliderSingleStepSub: code = SB_LINEUP; break;
        case SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case SliderPageStepSub: code = SB_PAGEUP; break;
        case SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case SliderToMinimum: code = SB_TOP; break;
        case SliderToMaximum: code = SB_BOTTOM; break;
        case SliderMove: code = SB_THUMBTRACK; break;
        default: return;
        }
        // A drag leaves the thumb where the user holds it and reports that position; the other
        // codes carry 0.
        if (code == SB_THUMBTRACK) {
            Send(code, sliderPosition());
            return;
        }
        WndImpl* impl = m_impl;
        {
            const QSignalBlocker block(this);
            // Takes back the move Qt made for a click on an arrow or the shaft. The thumb moves
            // when the window answers the code by setting a position, and stays put if it does
            // not.
            setSliderPosition(impl->scroll[m_slot].nPos);
        }
        Send(code, 0);
        if (IsLive(impl) && m_impl)
            Send(SB_ENDSCROLL, 0);
    }
};

// The widget of a scroll-bar control: tells the control's parent.
class ScrollBarWidget : public BarWidget {
public:
    ScrollBarWidget(WndImpl* impl, QWidget* parent, Qt::Orientation o) : BarWidget(impl, 0, parent, o) {}

protected:
    // The cast holds because CScrollBar::Create is what asks for this kind of widget.
    void Send(UINT nCode, int nPos) override { static_cast<CScrollBar*>(m_impl->wnd)->Notify(nCode, nPos); }
    // A bar control serves others (a splitter's panes): the window with the
    // focus scrolls, else the bar's parent.
    CWnd* WheelTarget() const override { return CWnd::GetFocus() ? CWnd::GetFocus() : m_impl->wnd->GetParent(); }
};

// A window's own bar along its right or bottom edge: tells the window, with
// no bar control in lParam.
class WindowBarWidget : public BarWidget {
public:
    WindowBarWidget(WndImpl* impl, int nBar, QWidget* parent)
        : BarWidget(impl, nBar, parent, nBar == SB_HORZ ? Qt::Horizontal : Qt::Vertical)
    {
        // A click on the bar must not take the keyboard from the window it belongs to.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void Send(UINT nCode, int nPos) override
    {
        // Stored before the message is sent, so that a handler can read the drag position through
        // GetScrollInfo with SIF_TRACKPOS.
        if (nCode == SB_THUMBTRACK)
            m_impl->scroll[m_slot].nTrackPos = nPos;
        m_impl->wnd->SendMessage(m_slot == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MakeScrollWParam(nCode, nPos), 0);
    }
    CWnd* WheelTarget() const override { return m_impl->wnd; }
};

// The square between a window's two bars.
class SizeCorner : public QWidget {
public:
    explicit SizeCorner(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const COLORREF c = GetSysColor(COLOR_BTNFACE);
        QPainter(this).fillRect(rect(), QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
};

// Every window on the way from pWnd to its top-level window.
bool IsAncestorOrSelf(const CWnd* ancestor, const CWnd* pWnd)
{
    // Follows parents and not owners, so a dialog does not count as lying inside the frame that
    // owns it.
    for (const CWnd* w = pWnd; w && w->m_hWnd; w = w->m_hWnd->parent)
        if (w == ancestor)
            return true;
    return false;
}

CWnd* WndFromWidget(const QWidget* w)
{
    // Climbs from an inner widget, such as a part of a toolkit control, to the nearest one that
    // belongs to a window. A widget outside these windows gives null.
    for (; w; w = w->parentWidget()) {
        const auto it = Windows().byWidget.find(w);
        if (it != Windows().byWidget.end())
            return it->second->wnd;
    }
    return nullptr;
}

// Reads the recorded key state, so a caller that handles a button has to record the button first.
UINT MouseFlags()
{
    const InputState& s = Input();
    UINT flags = 0;
    if (s.keys[VK_LBUTTON])
        flags |= MK_LBUTTON;
    if (s.keys[VK_RBUTTON])
        flags |= MK_RBUTTON;
    if (s.keys[VK_MBUTTON])
        flags |= MK_MBUTTON;
    if (s.keys[VK_SHIFT])
        flags |= MK_SHIFT;
    if (s.keys[VK_CONTROL])
        flags |= MK_CONTROL;
    return flags;
}

// The messages a window received while it was the target of a message; set
// by SendMessage so that Default() knows what to do.
struct CurrentMessage {
    // Works as a stack: a message sent from inside a handler takes the place of the current one,
    // and its end brings the outer one back.
    CurrentMessage(CWnd* w, const MSG* m) : wnd(w), previous(Current())
    {
        Current() = m;
    }
    ~CurrentMessage() { Current() = previous; }
    static const MSG*& Current()
    {
        static const MSG* current = nullptr;
        return current;
    }
    CWnd* wnd;
    const MSG* previous;
};

} // namespace

void SetNextWidgetFactory(WidgetFactory factory) { NextFactory() = factory; }

QWidget* CreateFrameWidget(WndImpl* impl, QWidget* parent) { return new FrameWidget(impl, parent); }

void WndImpl::SyncSize()
{
    if (destroying || !widget)
        return;
    LayoutBars();
    const QSize s = ClientSize();
    // Compares client sizes, not widget sizes, so a scroll bar that comes or goes counts as a
    // change. Calls without a change stop here, which keeps MoveWindow and Qt's own resize event
    // from sending WM_SIZE twice.
    if (s.width() == lastSize.cx && s.height() == lastSize.cy)
        return;
    // Recorded before WM_SIZE goes out, because its handler may lay out the window and come back
    // here.
    lastSize = CSize(s.width(), s.height());
    // The scale comes first, so that Resize makes the image at the screen's resolution.
    surface->SetScale(widget->devicePixelRatioF());
    surface->Resize(s.width(), s.height());
    // The whole window is repainted after a change of size, as views
    // registered with horizontal and vertical redraw are.
    update = QRegion(0, 0, s.width(), s.height());
    // Tells an UpdateWindow in progress that the region was set during the paint and must be kept.
    ++invalidations;
    erase = true;
    wnd->SendMessage(WM_SIZE, SIZE_RESTORED, MakePointLParam(s.width(), s.height()));
    ScheduleUpdate();
}

void WndImpl::Paint(QWidget* target, const QRegion& area)
{
    // On a screen of another pixel ratio the window is drawn anew at it.
    if (surface->SetScale(target->devicePixelRatioF()))
        wnd->Invalidate(TRUE);
    // Pending changes are drawn into the back image first. When nothing is pending, for instance
    // after a covering window moved away, the stored pixels are shown without a WM_PAINT.
    if (!update.isEmpty())
        wnd->UpdateWindow();
    if (!IsLive(this))
        return;
    QPainter p(target);
    p.setClipRegion(area);
    const QImage& image = surface->Private().image;
    // At scale 1 the image is copied as it is. Otherwise it is fitted to the device size: a window
    // of 100 by 50 at scale 2 holds 200 by 100 image pixels, which Qt puts one to one on the
    // screen's own.
    if (surface->GetScale() == 1.0) {
        p.drawImage(0, 0, image);
    } else {
        const CSize size = surface->GetSize();
        p.drawImage(QRectF(0, 0, size.cx, size.cy), image);
    }
}

// Just asks Qt for a paint event; WM_PAINT follows later from Paint, so several invalidations in a
// row share one paint.
void WndImpl::ScheduleUpdate()
{
    if (widget && !update.isEmpty())
        widget->update(update);
}

// Worked out from the widget on each call: a widget 200 wide with a shown vertical bar of 16 has a
// client width of 184. A widget smaller than its bars gives 0.
QSize WndImpl::ClientSize() const
{
    if (!widget)
        return QSize();
    const int cx = scrollShown[SB_VERT] ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int cy = scrollShown[SB_HORZ] ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    return QSize(std::max(0, widget->width() - cx), std::max(0, widget->height() - cy));
}

void WndImpl::LayoutBars()
{
    if (!widget || !ownBars)
        return;
    const QSize client = ClientSize();
    for (int nBar : {SB_HORZ, SB_VERT}) {
        if (!scrollShown[nBar]) {
            // A hidden bar is kept for the next time it is needed.
            if (bars[nBar])
                bars[nBar]->hide();
            continue;
        }
        if (!bars[nBar]) {
            auto* bar = new WindowBarWidget(this, nBar, widget);
            // Brought up to date on creation, because SetScrollInfo reaches only bars that exist
            // already.
            bar->Sync(scroll[nBar]);
            bars[nBar] = bar;
        }
        if (nBar == SB_HORZ)
            bars[nBar]->setGeometry(0, client.height(), client.width(), widget->height() - client.height());
        else
            bars[nBar]->setGeometry(client.width(), 0, widget->width() - client.width(), client.height());
        bars[nBar]->show();
        // Raised so that child windows reaching to the edge do not cover the bar.
        bars[nBar]->raise();
    }
    const bool both = scrollShown[SB_HORZ] && scrollShown[SB_VERT];
    if (both && !corner)
        corner = new SizeCorner(widget);
    if (corner) {
        // Placed even while hidden, so that it fits when both bars are shown.
        corner->setGeometry(client.width(), client.height(), widget->width() - client.width(),
                            widget->height() - client.height());
        corner->setVisible(both);
    }
}

// ---------------------------------------------------------------------------
// Input

UINT VirtualKeyFromQt(int key)
{
    // Virtual-key codes of letters and digits equal their ASCII characters, so Key_C gives 'C'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<UINT>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    // Plus and minus give the number pad's codes whichever key produced them.
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    // 0 marks a key without a code here. DeliverKey then sends no key message but lets the text
    // through.
    default: return 0;
    }
}

// Records the position and the buttons, finds the target, asks the filter, and then sends
// WM_MOUSEACTIVATE for a press outside the focus window, WM_SETCURSOR and at last the mouse
// message. With a capture the two messages in between are left out. Each of these steps may
// destroy the window, so the handle is tested before the next.
void DeliverMouse(UINT message, POINT pt)
{
    InputState& s = Input();
    if (s.clipped) {
        // The right edge is excluded: a clip from 0 to 100 allows 0 to 99. The inner max keeps an
        // empty rectangle from giving clamp an upper bound below the lower one, which clamp does
        // not allow.
        pt.x = std::clamp<LONG>(pt.x, s.clip.left, std::max(s.clip.left, s.clip.right - 1));
        pt.y = std::clamp<LONG>(pt.y, s.clip.top, std::max(s.clip.top, s.clip.bottom - 1));
    }
    s.cursor = pt;
    // Buttons are recorded before a target is sought. The flags of WM_LBUTTONDOWN thus include
    // MK_LBUTTON, and a release over no window still clears the button.
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: s.keys[VK_LBUTTON] = true; break;
    case WM_LBUTTONUP: s.keys[VK_LBUTTON] = false; break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: s.keys[VK_RBUTTON] = true; break;
    case WM_RBUTTONUP: s.keys[VK_RBUTTON] = false; break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: s.keys[VK_MBUTTON] = true; break;
    case WM_MBUTTONUP: s.keys[VK_MBUTTON] = false; break;
    default: break;
    }
    CWnd* target = s.capture ? s.capture : CWnd::WindowFromPoint(pt);
    // A window holding the capture gets the message even when it is disabled or the mouse has left
    // it.
    if (!target || (!s.capture && !target->IsWindowEnabled()))
        return;
    HWND hwnd = target->m_hWnd;
    s.hover = target;
    POINT client = pt;
    target->ScreenToClient(&client);
    // A window's own scroll bars lie outside its client area and take the
    // mouse themselves; the window hears only of its client area.
    RECT inside;
    target->GetClientRect(&inside);
    if (!s.capture && !PtInRect(&inside, client))
        return;
    const UINT flags = MouseFlags();
    MSG msg{hwnd, message, flags, MakePointLParam(client.x, client.y), 0, pt};
    if (AfxInternalPreTranslateMessage(&msg) || !IsLive(hwnd))
        return;
    if (!s.capture) {
        // Double clicks are left out, as the first click of the pair has asked the question
        // already.
        const bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
        if (press && CWnd::GetFocus() != target) {
            CWnd* top = target->GetTopLevelParent();
            const LRESULT ma = target->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top ? top->m_hWnd : nullptr),
                                                   MAKELONG(HTCLIENT, static_cast<WORD>(message)));
            // The two "eat" answers swallow the click: neither WM_SETCURSOR nor the button message
            // follows.
            if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT || !IsLive(hwnd))
                return;
        }
        // Skipped during a capture, so the window that holds the mouse keeps the cursor it has
        // set.
        target->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELONG(HTCLIENT, static_cast<WORD>(message)));
        if (!IsLive(hwnd))
            return;
    }
    target->SendMessage(message, flags, MakePointLParam(client.x, client.y));
}

void DeliverWheel(POINT pt, int delta, bool horizontal, CWnd* pTarget)
{
    // The window under the mouse scrolls, whether or not it has the focus.
    CWnd* target = pTarget ? pTarget : CWnd::WindowFromPoint(pt);
    // Without a usable window under the mouse the one with the focus scrolls instead.
    if (!target || !target->IsWindowEnabled())
        target = CWnd::GetFocus();
    if (!target)
        return;
    // Sideways scrolling has no message of its own here; it is told by MK_SHIFT, as if Shift were
    // held with the wheel.
    const UINT flags = MouseFlags() | (horizontal ? MK_SHIFT : 0);
    // The high word carries the delta as a signed 16-bit number: -120 becomes 0xFF88, which the
    // receiver turns back by a cast to short.
    const WPARAM w = (flags & 0xFFFF) | (static_cast<WPARAM>(static_cast<WORD>(static_cast<short>(delta))) << 16);
    // Unlike the other mouse messages, WM_MOUSEWHEEL carries screen coordinates.
    MSG msg{target->m_hWnd, WM_MOUSEWHEEL, w, MakePointLParam(pt.x, pt.y), 0, pt};
    if (AfxInternalPreTranslateMessage(&msg))
        return;
    target->SendMessage(WM_MOUSEWHEEL, w, MakePointLParam(pt.x, pt.y));
}

// Records the key and sends it to the focus window. The result tells the caller whether the key's
// text may still be typed, not whether a handler used the key.
bool DeliverKey(UINT message, UINT vk)
{
    InputState& s = Input();
    CWnd* target = s.focus;
    if (vk > 255)
        return false;
    // A key without a virtual-key code of its own may still type text.
    if (vk == 0)
        return target != nullptr;
    // Read before it is overwritten: a second WM_KEYDOWN while the key is down is an auto-repeat,
    // which bit 30 of lParam reports.
    const bool wasDown = s.keys[vk];
    s.keys[vk] = (message == WM_KEYDOWN);
    // The state has been recorded by now, so GetKeyState is right even when no window has the
    // focus.
    if (!target)
        return false;
    // Repeat count 1; key-ups carry the previous-state and transition bits.
    LPARAM l = 1;
    if (message == WM_KEYDOWN && wasDown)
        l |= 1 << 30;
    if (message == WM_KEYUP)
        l |= (1u << 30) | (1u << 31);
    HWND hwnd = target->m_hWnd;
    MSG msg{hwnd, message, vk, l, 0, s.cursor};
    if (AfxInternalPreTranslateMessage(&msg) || !IsLive(hwnd))
        return false;
    target->SendMessage(message, vk, l);
    return true;
}

void DeliverTypedText(CWnd* pTarget, const std::string& utf8)
{
    if (!pTarget || utf8.empty())
        return;
    // The window stays the one the key was pressed in, even when the key's
    // own handler moved the focus, as the window system's translation of
    // keys into characters does.
    HWND hwnd = pTarget->m_hWnd;
    const CString text = GbkFromUtf8(utf8);
    // Sends one WM_CHAR per GBK byte, lead byte first: 中 arrives as 0xD6 and then 0xD0, and the
    // receiver has to put the pair together.
    for (int i = 0; i < text.GetLength(); ++i) {
        // The unsigned cast keeps bytes from 0x80 up from turning into negative codes.
        const auto byte = static_cast<unsigned char>(text[i]);
        // Delete types nothing; the window system has no character for it.
        if (!IsLive(hwnd))
            break;
        if (byte == 0x7F)
            continue;
        MSG msg{hwnd, WM_CHAR, byte, 1, 0, Input().cursor};
        if (AfxInternalPreTranslateMessage(&msg) || !IsLive(hwnd))
            continue;
        pTarget->SendMessage(WM_CHAR, byte, 1);
    }
}

// The handle is the resource number itself; no picture is loaded until the cursor is shown. Number
// 0 gives the null cursor, and AfxCursorId is the way back.
HCURSOR AfxLoadCursor(UINT nIDResource)
{
    return nIDResource ? reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(nIDResource)) : nullptr;
}

UINT AfxCursorId(HCURSOR hCursor) { return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(hCursor)); }

namespace {

// The window whose widget shows the cursor: the captured one, else the one
// under the mouse.
CWnd* CursorWindow()
{
    InputState& s = Input();
    if (s.capture && IsLive(s.capture->m_hWnd))
        return s.capture;
    // While a mouse message is being handled this is its target, so SetCursor called from the
    // handler needs no hit test.
    if (s.hover && IsLive(s.hover->m_hWnd))
        return s.hover;
    return CWnd::WindowFromPoint(s.cursor);
}

// Shows the cursor on the window's widget; null shows the widget's own
// (class) cursor, as the default processing of WM_SETCURSOR does: the arrow
// on the program's own windows, an edit's I-beam on an edit.
void ShowCursorOn(WndImpl* impl, HCURSOR hCursor, bool classCursor)
{
    QWidget* w = impl ? impl->widget : nullptr;
    if (!w)
        return;
    // The widget's own cursor is noted before the first change, because setCursor would overwrite
    // it and the class cursor could not be restored.
    if (!impl->classCursorKnown) {
        impl->classCursorKnown = true;
        impl->hasClassCursor = w->testAttribute(Qt::WA_SetCursor);
        impl->classCursor = w->cursor();
    }
    const UINT id = classCursor ? 0 : AfxCursorId(hCursor);
    // -1 stands for the class cursor, 0 for a hidden one and other values for a resource number.
    const int shown = classCursor ? -1 : static_cast<int>(id);
    // Views set the cursor on every move; the widget is told only changes.
    if (impl->shownCursor == shown)
        return;
    impl->shownCursor = shown;
    if (classCursor)
        w->setCursor(impl->hasClassCursor ? impl->classCursor : QCursor(Qt::ArrowCursor));
    else if (id == 0)
        w->setCursor(Qt::BlankCursor);
    else
        w->setCursor(ResourceCursor(id));
}

} // namespace

HCURSOR SetCursor(HCURSOR hCursor)
{
    HCURSOR old = Input().cursorHandle;
    // Remembered even when no window can show it, so the next call returns the right previous
    // cursor.
    Input().cursorHandle = hCursor;
    if (CWnd* w = CursorWindow())
        ShowCursorOn(w->m_hWnd, hCursor, false);
    return old;
}

HCURSOR GetCursor() { return Input().cursorHandle; }

BOOL GetCursorPos(LPPOINT lpPoint)
{
    *lpPoint = Input().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    // Changes the recorded position, which later messages carry; no mouse message is sent for it.
    Input().cursor = POINT{x, y};
    return TRUE;
}

BOOL ClipCursor(LPCRECT lpRect)
{
    InputState& s = Input();
    // Null lifts the clip. The rectangle is in screen coordinates and DeliverMouse applies it to
    // each position that comes in.
    s.clipped = lpRect != nullptr;
    if (lpRect) {
        s.clip = *lpRect;
        // The recorded position is pulled inside at once, without waiting for the next mouse
        // event.
        s.cursor.x = std::clamp<LONG>(s.cursor.x, s.clip.left, std::max(s.clip.left, s.clip.right - 1));
        s.cursor.y = std::clamp<LONG>(s.cursor.y, s.clip.top, std::max(s.clip.top, s.clip.bottom - 1));
    }
    return TRUE;
}

BOOL GetClipCursor(LPRECT lpRect)
{
    // Without a clip the caller's rectangle is left untouched.
    if (!Input().clipped)
        return FALSE;
    *lpRect = Input().clip;
    return TRUE;
}

BOOL ReleaseCapture()
{
    CWnd* old = Input().capture;
    if (!old)
        return TRUE;
    // Cleared before the message is sent, so that the handler sees no capture and may take a new
    // one, and a second ReleaseCapture from inside it does nothing.
    Input().capture = nullptr;
    old->SendMessage(WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

short GetKeyState(int nVirtKey)
{
    if (nVirtKey < 0 || nVirtKey > 255)
        return 0;
    // The high bit makes the result negative while the key is down, so both a test for < 0 and a
    // test with 0x8000 work. The low toggle bit of lock keys is not reported.
    return Input().keys[nVirtKey] ? static_cast<short>(0x8000) : 0;
}

// Gives the state as of the last event delivered, the same as GetKeyState.
short GetAsyncKeyState(int nVirtKey) { return GetKeyState(nVirtKey); }

int GetWheelScrollLines()
{
    EnsureGuiApplication();
    return std::max(1, QApplication::wheelScrollLines());
}

// ---------------------------------------------------------------------------
// CWnd

const CWnd CWnd::wndTop;
// These objects have no window of their own; SetWindowPos compares their addresses.
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // The derived parts of the object are gone by now, so WM_DESTROY reaches CWnd's own handlers
    // and not those of the derived class. A window that relies on its own OnDestroy has to be
    // destroyed earlier.
    if (m_hWnd)
        DestroyWindow();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return IsLive(hWnd) ? hWnd->wnd : nullptr; }

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
    // Adding WS_CHILD makes a parent that has a window a requirement, which CreateEx checks.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // One object holds one window at a time; it can be created again after DestroyWindow.
    if (m_hWnd)
        return FALSE;
    EnsureGuiApplication();
    // Filled by position in the order of the structure: height before width, and y before x.
    CREATESTRUCT cs{lpParam,
                    nullptr,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    rect.bottom - rect.top,
                    rect.right - rect.left,
                    rect.top,
                    rect.left,
                    static_cast<LONG>(dwStyle),
                    lpszWindowName,
                    lpszClassName,
                    dwExStyle};
    if (!PreCreateWindow(cs))
        return FALSE;
    // PreCreateWindow may have changed the structure, so style, text, position and size are read
    // from cs from here on and not from the arguments.
    const DWORD style = static_cast<DWORD>(cs.style);
    if ((style & WS_CHILD) && (!pParentWnd || !pParentWnd->m_hWnd))
        return FALSE;

    auto* impl = new WndImpl;
    impl->wnd = this;
    impl->style = style;
    impl->exStyle = cs.dwExStyle;
    impl->id = nID;
    impl->text = cs.lpszName ? cs.lpszName : "";
    impl->enabled = (style & WS_DISABLED) == 0;
    // WS_CHILD decides what the given window becomes. A parent lists the new window among its
    // children and destroys it along with itself; an owner does neither.
    if (style & WS_CHILD)
        impl->parent = pParentWnd;
    else
        impl->owner = pParentWnd;
    for (SCROLLINFO& si : impl->scroll)
        si = SCROLLINFO{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 0, 0, 0};
    m_hWnd = impl;
    // Registered before the widget is made, so that calls coming back during its construction find
    // a live handle.
    Windows().live.insert(impl);

    QWidget* parentWidget = impl->parent ? WndImpl::Widget(impl->parent) : nullptr;
    WidgetFactory factory = NextFactory();
    // Cleared before the factory is called, so a window created inside the factory does not use it
    // again.
    NextFactory() = nullptr;
    impl->widget = factory ? factory(impl, parentWidget) : new WndWidget(impl, parentWidget);
    Windows().byWidget[impl->widget] = impl;
    // Just the plain widget carries the window's own scroll bars; widgets from a factory, such as
    // frames and bar controls, do without.
    impl->ownBars = factory == nullptr;
    impl->scrollShown[SB_HORZ] = impl->ownBars && (style & WS_HSCROLL) != 0;
    impl->scrollShown[SB_VERT] = impl->ownBars && (style & WS_VSCROLL) != 0;
    impl->widget->setGeometry(cs.x, cs.y, std::max(0, cs.cx), std::max(0, cs.cy));
    // The client area is what the bars leave, from WM_CREATE on.
    impl->LayoutBars();
    const int cx = impl->ClientSize().width();
    const int cy = impl->ClientSize().height();
    impl->widget->setWindowTitle(ToQt(impl->text));
    if (impl->exStyle & WS_EX_TOPMOST)
        impl->widget->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    impl->widget->setEnabled(impl->enabled);
    // Made before WM_CREATE, so that its handler can already ask for a context.
    impl->surface = std::make_unique<CWindowSurface>(cx, cy);
    impl->surface->SetScale(impl->widget->devicePixelRatioF());
    // Drawing changes only the back image. This asks Qt to show the changed part, which is how
    // drawing through a client context outside WM_PAINT becomes visible.
    impl->surface->SetChangeHandler([impl](const RECT& r) {
        if (impl->widget)
            impl->widget->update(ToQRect(r));
    });
    if (impl->parent)
        impl->parent->m_hWnd->children.push_back(this);
    else
        Windows().topLevels.push_back(this);

    // A handler refuses the window by returning -1. The object is then back in its state without a
    // window, and creation can be tried again.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The handler may have destroyed the window without returning -1.
    if (!m_hWnd)
        return FALSE;
    // WM_CREATE may have shown or hidden a scroll bar.
    const QSize client = impl->ClientSize();
    // cx and cy were measured before WM_CREATE; the surface follows if a bar came or went since.
    if (client != QSize(cx, cy))
        impl->surface->Resize(client.width(), client.height());
    // Recorded so that a later SyncSize at the same size does not repeat the WM_SIZE sent next.
    impl->lastSize = CSize(client.width(), client.height());
    SendMessage(WM_SIZE, SIZE_RESTORED, MakePointLParam(client.width(), client.height()));
    SendMessage(WM_MOVE, 0, MakePointLParam(cs.x, cs.y));
    // Shown last, once the window knows its size and place. The handle is tested again because
    // those handlers may have destroyed it.
    if (m_hWnd && (style & WS_VISIBLE))
        ShowWindow((style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
    return m_hWnd != nullptr;
}

// Takes the window apart in a fixed order: WM_DESTROY while the window and its children are still
// whole, then the children, the timers, the links from other windows and the registry, and the
// widget and the WndImpl last. Returns FALSE when there is no window or a destruction is already
// under way.
BOOL CWnd::DestroyWindow()
{
    WndImpl* impl = m_hWnd;
    if (!impl || impl->destroying)
        return FALSE;
    // Stops a DestroyWindow called from one of the handlers below from running a second time.
    impl->destroying = true;
    InputState& s = Input();
    // Given up while the handle is still valid, so that the window receives WM_CAPTURECHANGED.
    if (s.capture == this)
        ReleaseCapture();
    SendMessage(WM_DESTROY);
    // A copy, because each child takes itself off the original list as it is destroyed.
    const std::vector<CWnd*> children = impl->children;
    for (CWnd* child : children)
        if (IsLive(child->m_hWnd))
            child->DestroyWindow();
    for (auto& [id, timer] : impl->timers)
        delete timer;
    impl->timers.clear();
    if (impl->parent && IsLive(impl->parent->m_hWnd)) {
        auto& siblings = impl->parent->m_hWnd->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    auto& tops = Windows().topLevels;
    tops.erase(std::remove(tops.begin(), tops.end(), this), tops.end());
    if (s.focus == this)
        s.focus = nullptr;
    if (s.hover == this)
        s.hover = nullptr;
    // Tested once more, since a handler may have taken the capture again in the meantime.
    if (s.capture == this)
        s.capture = nullptr;
    // From here IsLive is false for this handle, which stops posted messages and callers that are
    // still holding it.
    Windows().live.erase(impl);
    Windows().byWidget.erase(impl->widget);
    // The widget lives until the event loop deletes it and may still get events; without its
    // pointer it ignores them.
    if (auto* w = dynamic_cast<Detachable*>(impl->widget))
        w->Detach();
    for (QScrollBar* bar : impl->bars)
        if (auto* b = dynamic_cast<Detachable*>(bar))
            b->Detach();
    // The widget may be the one whose event is being handled.
    impl->widget->hide();
    // Taken out of its parent widget first, so that a parent deleted sooner does not delete it as
    // well.
    impl->widget->setParent(nullptr);
    impl->widget->deleteLater();
    impl->widget = nullptr;
    // Cleared before PostNcDestroy, which may delete the object; the destructor would otherwise
    // try to destroy the window again.
    m_hWnd = nullptr;
    delete impl;
    // The object may be gone after this call, so nothing below may read a member.
    PostNcDestroy(); // self-deleting windows end here
    return TRUE;
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    const QSize s = m_hWnd ? m_hWnd->ClientSize() : QSize();
    *lpRect = RECT{0, 0, s.width(), s.height()};
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    // Takes the whole widget with its scroll bars. The title bar and border drawn by the window
    // manager are not part of it.
    const QWidget* w = WndImpl::Widget(this);
    *lpRect = w ? RECT{0, 0, w->width(), w->height()} : RECT{0, 0, 0, 0};
    ClientToScreen(lpRect);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    QWidget* w = WndImpl::Widget(this);
    if (!w)
        return;
    const QPoint oldPos = w->pos();
    w->setGeometry(x, y, std::max(0, nWidth), std::max(0, nHeight));
    // Called directly because Qt holds back the resize event of a hidden widget. If the event does
    // come, it finds the size already handled.
    m_hWnd->SyncSize();
    // WM_SIZE may have destroyed the window, hence the tests of the handle from here on.
    if (m_hWnd && oldPos != QPoint(x, y))
        SendMessage(WM_MOVE, 0, MakePointLParam(x, y));
    if (m_hWnd && bRepaint)
        Invalidate();
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    QWidget* w = WndImpl::Widget(this);
    if (!w)
        return FALSE;
    const QRect g = w->geometry();
    // With SWP_NOMOVE or SWP_NOSIZE the present place or size stands in, so one MoveWindow call
    // serves all combinations.
    if (nFlags & SWP_NOMOVE) {
        x = g.x();
        y = g.y();
    }
    if (nFlags & SWP_NOSIZE) {
        cx = g.width();
        cy = g.height();
    }
    // No repaint is asked for: a new size repaints the window through SyncSize, and a mere move
    // keeps its pixels.
    if ((nFlags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
        MoveWindow(x, y, cx, cy, FALSE);
    if (!(nFlags & SWP_NOZORDER)) {
        if (pWndInsertAfter == &wndTopMost)
            ModifyStyleEx(0, WS_EX_TOPMOST);
        else if (pWndInsertAfter == &wndNoTopMost)
            ModifyStyleEx(WS_EX_TOPMOST, 0);
        if (pWndInsertAfter == nullptr || pWndInsertAfter == &wndTop || pWndInsertAfter == &wndTopMost)
            BringWindowToTop();
    }
    if (nFlags & SWP_SHOWWINDOW)
        ShowWindow(SW_SHOWNA);
    if (nFlags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    return TRUE;
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    const QWidget* w = WndImpl::Widget(this);
    if (!w)
        return;
    // Scroll bars lie along the right and bottom edges, so the client origin is also the widget's
    // origin.
    const QPoint g = w->mapToGlobal(QPoint(lpPoint->x, lpPoint->y));
    lpPoint->x = g.x();
    lpPoint->y = g.y();
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    // Left and top lie in memory like the x and y of a POINT, and so do right and bottom, so each
    // corner is converted as a point.
    ClientToScreen(reinterpret_cast<LPPOINT>(&lpRect->left));
    ClientToScreen(reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    const QWidget* w = WndImpl::Widget(this);
    if (!w)
        return;
    const QPoint c = w->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y));
    lpPoint->x = c.x();
    lpPoint->y = c.y();
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ScreenToClient(reinterpret_cast<LPPOINT>(&lpRect->left));
    ScreenToClient(reinterpret_cast<LPPOINT>(&lpRect->right));
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    QWidget* w = WndImpl::Widget(this);
    if (!w)
        return FALSE;
    // isHidden asks about this widget alone; isVisible would also be false for a shown child of a
    // hidden parent.
    const BOOL wasVisible = !w->isHidden();
    switch (nCmdShow) {
    case SW_HIDE:
        w->hide();
        m_hWnd->style &= ~WS_VISIBLE;
        break;
    case SW_SHOWMAXIMIZED:
        // A child inside another window cannot be maximised through Qt and is simply shown, but
        // the style bit is set in both cases.
        if (w->isWindow())
            w->showMaximized();
        else
            w->show();
        // IsZoomed and IsIconic read these bits, not Qt's window state.
        m_hWnd->style |= WS_VISIBLE | WS_MAXIMIZE;
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        if (w->isWindow())
            w->showMinimized();
        m_hWnd->style |= WS_VISIBLE | WS_MINIMIZE;
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        if (w->isWindow())
            w->showNormal();
        else
            w->show();
        m_hWnd->style = (m_hWnd->style | WS_VISIBLE) & ~(WS_MAXIMIZE | WS_MINIMIZE);
        break;
    default:
        w->show();
        m_hWnd->style |= WS_VISIBLE;
        break;
    }
    if (nCmdShow != SW_HIDE && w->isWindow())
        BringWindowToTop();
    // Showing may have changed the size, above all when maximising, and may have run handlers that
    // destroyed the window.
    if (m_hWnd)
        m_hWnd->SyncSize();
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    const QWidget* w = WndImpl::Widget(this);
    return w && w->isVisible();
}

BOOL CWnd::IsIconic() const { return m_hWnd && (m_hWnd->style & WS_MINIMIZE) != 0; }
BOOL CWnd::IsZoomed() const { return m_hWnd && (m_hWnd->style & WS_MAXIMIZE) != 0; }

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    if (!m_hWnd)
        return FALSE;
    const BOOL wasDisabled = !m_hWnd->enabled;
    m_hWnd->enabled = bEnable != FALSE;
    if (bEnable)
        m_hWnd->style &= ~WS_DISABLED;
    else
        m_hWnd->style |= WS_DISABLED;
    m_hWnd->widget->setEnabled(m_hWnd->enabled);
    // Equal values mean a change: disabled before and enabled now, or the other way round. Calls
    // that change nothing send no WM_ENABLE.
    if (wasDisabled == (bEnable != FALSE))
        SendMessage(WM_ENABLE, bEnable ? TRUE : FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    // A disabled parent disables its children. An owner is not a parent: a
    // modal dialog disables its owner and stays enabled itself.
    for (const CWnd* w = this; w && w->m_hWnd; w = w->m_hWnd->parent)
        if (!w->m_hWnd->enabled)
            return FALSE;
    return m_hWnd != nullptr;
}

void CWnd::BringWindowToTop()
{
    QWidget* w = WndImpl::Widget(this);
    if (!w)
        return;
    // Qt's stacking and the lists below have to agree: the end of a list is the front, and
    // WindowFromPoint and GetActiveWindow search the top-level list from there. For a child this
    // also changes the index GetChild finds it under.
    w->raise();
    if (!m_hWnd->parent) {
        auto& tops = Windows().topLevels;
        tops.erase(std::remove(tops.begin(), tops.end(), this), tops.end());
        tops.push_back(this);
    } else {
        auto& siblings = m_hWnd->parent->m_hWnd->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        siblings.push_back(this);
    }
}

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    // Goes through a message, so a window class that keeps its text elsewhere can take it; null
    // counts as empty text.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString ? lpszString : ""));
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    if (!m_hWnd)
        return nullptr;
    HICON& slot = m_hWnd->icons[bBigIcon ? 1 : 0];
    HICON old = slot;
    slot = hIcon;
    // The toolkit keeps one icon per window; the big one is what the window
    // manager shows, the small one stands in while there is no big one.
    HICON shown = m_hWnd->icons[1] ? m_hWnd->icons[1] : m_hWnd->icons[0];
    const QImage image = shown ? ResourceImage(ImageKind::Icon, AfxIconId(shown)) : QImage();
    m_hWnd->widget->setWindowIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    return old;
}

HICON CWnd::GetIcon(BOOL bBigIcon) const { return m_hWnd ? m_hWnd->icons[bBigIcon ? 1 : 0] : nullptr; }

// Reading the text goes through messages, as on the window system, so a
// window that keeps its text elsewhere (a combo box's edit part) or shows
// another text than it gives (a subclassed edit) answers for itself.
void CWnd::GetWindowText(CString& rString) const
{
    rString.Empty();
    if (!m_hWnd)
        return;
    auto* self = const_cast<CWnd*>(this);
    const auto length = static_cast<int>(self->SendMessage(WM_GETTEXTLENGTH));
    // One byte more than the length for the terminator; a negative answer counts as 0.
    std::vector<char> buffer(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    const auto copied = static_cast<int>(
        self->SendMessage(WM_GETTEXT, static_cast<WPARAM>(buffer.size()), reinterpret_cast<LPARAM>(buffer.data())));
    // The handler's count is limited to the buffer: for a length of 5 the buffer has 6 bytes and
    // at most 5 are taken.
    rString = CString(buffer.data(), std::clamp(copied, 0, static_cast<int>(buffer.size()) - 1));
}

int CWnd::GetWindowTextLength() const
{
    return m_hWnd ? static_cast<int>(const_cast<CWnd*>(this)->SendMessage(WM_GETTEXTLENGTH)) : 0;
}

// A top-level window answers with its owner, as a dialog does. Code that must stay inside one
// top-level window follows the parent link itself.
CWnd* CWnd::GetParent() const { return m_hWnd ? (m_hWnd->parent ? m_hWnd->parent : m_hWnd->owner) : nullptr; }

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    // Moves child windows only; a top-level window, or a new parent without a window, gives null
    // and changes nothing.
    if (!m_hWnd || !(m_hWnd->style & WS_CHILD) || !pWndNewParent || !pWndNewParent->m_hWnd)
        return nullptr;
    CWnd* old = m_hWnd->parent;
    if (old) {
        auto& siblings = old->m_hWnd->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_hWnd->parent = pWndNewParent;
    pWndNewParent->m_hWnd->children.push_back(this);
    // Asked before the widget moves, because Qt's setParent hides it; a window that was shown is
    // shown again.
    const bool visible = !m_hWnd->widget->isHidden();
    m_hWnd->widget->setParent(pWndNewParent->m_hWnd->widget);
    if (visible)
        m_hWnd->widget->show();
    return old;
}

CWnd* CWnd::GetOwner() const
{
    if (!m_hWnd)
        return nullptr;
    // Prefers the owner and falls back to the parent, the reverse of GetParent.
    return m_hWnd->owner ? m_hWnd->owner : m_hWnd->parent;
}

void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    if (m_hWnd)
        m_hWnd->owner = pOwnerWnd;
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // Starts at the parent, so a frame does not find itself, and goes on through owners because
    // GetParent does.
    for (CWnd* w = GetParent(); w; w = w->GetParent())
        if (w->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(w);
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    CFrameWnd* frame = IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this))
                                                          : GetParentFrame();
    while (frame && frame->GetParentFrame())
        frame = frame->GetParentFrame();
    return frame;
}

CWnd* CWnd::GetTopLevelParent() const
{
    const CWnd* w = this;
    // Follows parents alone, so an owned dialog is its own top-level window.
    while (w && w->m_hWnd && w->m_hWnd->parent)
        w = w->m_hWnd->parent;
    return const_cast<CWnd*>(w);
}

int CWnd::GetDlgCtrlID() const { return m_hWnd ? static_cast<int>(m_hWnd->id) : 0; }

int CWnd::SetDlgCtrlID(int nID)
{
    if (!m_hWnd)
        return 0;
    const int old = static_cast<int>(m_hWnd->id);
    m_hWnd->id = static_cast<UINT>(nID);
    return old;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    if (!m_hWnd)
        return nullptr;
    // Looks at direct children only and returns the first match. With duplicate IDs the answer
    // depends on the stacking order.
    for (CWnd* child : m_hWnd->children)
        if (static_cast<int>(child->m_hWnd->id) == nID)
            return child;
    return nullptr;
}

int CWnd::GetChildCount() const { return m_hWnd ? static_cast<int>(m_hWnd->children.size()) : 0; }

CWnd* CWnd::GetChild(int nIndex) const
{
    if (!m_hWnd || nIndex < 0 || nIndex >= static_cast<int>(m_hWnd->children.size()))
        return nullptr;
    return m_hWnd->children[static_cast<std::size_t>(nIndex)];
}

BOOL CWnd::IsChild(const CWnd* pWnd) const { return pWnd && pWnd != this && IsAncestorOrSelf(this, pWnd); }

DWORD CWnd::GetStyle() const { return m_hWnd ? m_hWnd->style : 0; }
DWORD CWnd::GetExStyle() const { return m_hWnd ? m_hWnd->exStyle : 0; }

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT)
{
    if (!m_hWnd)
        return FALSE;
    const DWORD old = m_hWnd->style;
    // A bit named in both arguments ends up set, since dwAdd is applied last.
    m_hWnd->style = (old & ~dwRemove) | dwAdd;
    return old != m_hWnd->style;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT)
{
    if (!m_hWnd)
        return FALSE;
    const DWORD old = m_hWnd->exStyle;
    m_hWnd->exStyle = (old & ~dwRemove) | dwAdd;
    const bool top = (m_hWnd->exStyle & WS_EX_TOPMOST) != 0;
    if (((old & WS_EX_TOPMOST) != 0) != top && m_hWnd->widget->isWindow()) {
        // Qt hides a visible window when its flags change, so it has to be shown again.
        const bool visible = m_hWnd->widget->isVisible();
        m_hWnd->widget->setWindowFlag(Qt::WindowStaysOnTopHint, top);
        if (visible)
            m_hWnd->widget->show();
    }
    return old != m_hWnd->exStyle;
}

// ---------------------------------------------------------------------------
// Painting

void CWnd::Invalidate(BOOL bErase) { InvalidateRect(nullptr, bErase); }

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    if (!m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    // Limited to the client area, so parts outside it do not cause a paint.
    QRegion add = lpRect ? QRegion(ToQRect(*lpRect)) & QRegion(ToQRect(client)) : QRegion(ToQRect(client));
    // An empty rectangle adds nothing, unlike null, which stands for the whole client area.
    if (lpRect && IsRectEmpty(lpRect))
        add = QRegion();
    m_hWnd->update += add;
    if (bErase && !add.isEmpty())
        m_hWnd->erase = true;
    // UpdateWindow compares this counter before and after WM_PAINT to learn whether painting
    // invalidated something new.
    if (!add.isEmpty())
        ++m_hWnd->invalidations;
    m_hWnd->ScheduleUpdate();
}

void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase)
{
    if (!pRgn) {
        Invalidate(bErase);
        return;
    }
    if (!m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    // A region object that holds no region gives an empty area here and so invalidates nothing.
    const QRegion add = RegionOf(pRgn) & QRegion(ToQRect(client));
    m_hWnd->update += add;
    if (bErase && !add.isEmpty())
        m_hWnd->erase = true;
    if (!add.isEmpty())
        ++m_hWnd->invalidations;
    m_hWnd->ScheduleUpdate();
}

void CWnd::ValidateRect(LPCRECT lpRect)
{
    if (!m_hWnd)
        return;
    // Takes the area off the waiting region; the erase request and the counter stay as they are.
    if (lpRect)
        m_hWnd->update -= QRegion(ToQRect(*lpRect));
    else
        m_hWnd->update = QRegion();
}

void CWnd::ValidateRgn(CRgn* pRgn)
{
    if (!m_hWnd)
        return;
    if (pRgn)
        m_hWnd->update -= RegionOf(pRgn);
    else
        m_hWnd->update = QRegion();
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL)
{
    if (!m_hWnd || m_hWnd->update.isEmpty()) {
        if (lpRect)
            *lpRect = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (lpRect) {
        // QRect's right and bottom name the last pixel inside, while RECT wants the one after it,
        // hence the +1 below.
        const QRect b = m_hWnd->update.boundingRect();
        *lpRect = RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    }
    return TRUE;
}

void CWnd::UpdateWindow()
{
    if (!m_hWnd || m_hWnd->update.isEmpty())
        return;
    HWND self = m_hWnd;
    // If the counter reads 7 here and 8 after WM_PAINT, a handler invalidated something during the
    // paint and the region is left for the next one.
    const unsigned seen = self->invalidations;
    SendMessage(WM_PAINT);
    // A handler that did not paint still ends the request, or the window
    // would be asked again and again; but what the painting itself made
    // invalid (a scroll bar that came or went resizes the window) is painted
    // next time.
    if (IsLive(self) && self->invalidations == seen)
        self->update = QRegion();
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    if (!m_hWnd)
        return FALSE;
    if (flags & RDW_INVALIDATE) {
        if (prgnUpdate)
            InvalidateRgn(prgnUpdate, (flags & RDW_ERASE) != 0);
        else
            InvalidateRect(lpRectUpdate, (flags & RDW_ERASE) != 0);
    }
    if (flags & RDW_UPDATENOW) {
        UpdateWindow();
        if ((flags & RDW_ALLCHILDREN) && m_hWnd)
            for (CWnd* child : std::vector<CWnd*>(m_hWnd->children))
                if (IsLive(child->m_hWnd))
                    child->RedrawWindow(nullptr, nullptr, flags);
    }
    return TRUE;
}

void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect)
{
    if (!m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    const QRect scrollArea = lpRect ? ToQRect(*lpRect) & ToQRect(client) : ToQRect(client);
    const QRect clip = lpClipRect ? ToQRect(*lpClipRect) & ToQRect(client) : ToQRect(client);
    // What was waiting to be painted moves with the pixels.
    const QRegion pendingInside = m_hWnd->update & QRegion(scrollArea);
    // A strip waiting at rows 90 to 99 that scrolls by -10 waits at rows 80 to 89 afterwards; what
    // leaves the clip is dropped.
    m_hWnd->update -= pendingInside;
    m_hWnd->update += pendingInside.translated(xAmount, yAmount) & QRegion(clip);
    CRgn exposed;
    m_hWnd->surface->Scroll(xAmount, yAmount, lpRect, lpClipRect, &exposed);
    // Adds the uncovered part to the region moved above, with an erase, since its old pixels are
    // still there.
    InvalidateRgn(&exposed, TRUE);
}

CDC* CWnd::GetDC()
{
    if (!m_hWnd)
        return nullptr;
    // The caller gives the object back through ReleaseDC, which deletes it.
    return new CClientDC(this);
}

int CWnd::ReleaseDC(CDC* pDC)
{
    delete pDC;
    return 1;
}

CWindowSurface* CWnd::GetSurface() const { return m_hWnd ? m_hWnd->surface.get() : nullptr; }

// ---------------------------------------------------------------------------
// Messages

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Sending to an object without a window is allowed and gives 0, which callers in this file
    // rely on after a destruction.
    if (!m_hWnd)
        return 0;
    POINT pt = Input().cursor;
    const MSG msg{m_hWnd, message, wParam, lParam, 0, pt};
    // Kept on the stack, so that after a nested message Default() in the outer handler finds its
    // own message again.
    const MSG* previous = m_pCurrentMsg;
    m_pCurrentMsg = &msg;
    const CurrentMessage current(this, &msg);
    HWND self = m_hWnd;
    const LRESULT result = WindowProc(message, wParam, lParam);
    // The window may have deleted itself while handling the message.
    if (IsLive(self) && self->wnd == this)
        m_pCurrentMsg = previous;
    return result;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_hWnd)
        return FALSE;
    EnsureGuiApplication();
    HWND target = m_hWnd;
    CWnd* self = this;
    // A zero timer on the application runs once control is back in the event loop. Whatever wParam
    // and lParam point at has to live until then.
    QTimer::singleShot(0, qApp, [target, self, message, wParam, lParam] {
        // The address of the handle may belong to a newer window by now, so the object has to
        // match too; otherwise the message is dropped.
        if (!IsLive(target) || target->wnd != self)
            return;
        MSG msg{target, message, wParam, lParam, 0, Input().cursor};
        // Posted messages pass the filter just as input does; SendMessage goes to the window
        // without it.
        if (AfxInternalPreTranslateMessage(&msg) || !IsLive(target))
            return;
        self->SendMessage(message, wParam, lParam);
    });
    return TRUE;
}

const MSG* CWnd::GetCurrentMessage() { return CurrentMessage::Current(); }

LRESULT CWnd::Default()
{
    if (!m_pCurrentMsg)
        return 0;
    // Passes on the arguments the message came with, so a handler that changed its own parameters
    // does not change the default processing.
    const MSG msg = *m_pCurrentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // A message that OnWndMsg does not take gets its default processing here; the handlers reach
    // the same place through Default().
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    // Menus and accelerators send no control (an accelerator marks the high
    // word with 1); a control's notification keeps its code, so that only
    // entries for that notification answer it. A button's click (code 0) is
    // its command.
    const int nCode = lParam == 0 ? CN_COMMAND : static_cast<int>(HIWORD(wParam));
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

// Finds the handler for a message. WM_COMMAND goes to the control and then to command routing,
// other messages first to the class's message map and then to the virtual handler for the message.
// FALSE sends the message on to DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT r = 0;
    const CPoint point(static_cast<LPARAM>(lParam));
    const UINT flags = static_cast<UINT>(wParam);
    const auto scrollCode = static_cast<UINT>(wParam & 0xFFFF);
    // Read as 32 bits above the low word, not 16, so that a position such as 70000 fits.
    const auto scrollPos = static_cast<UINT>(static_cast<std::uint32_t>(wParam >> 16));
    if (message == WM_COMMAND) {
        if (lParam != 0) {
            auto* hCtl = reinterpret_cast<HWND>(lParam);
            CWnd* ctl = IsLive(hCtl) ? hCtl->wnd : nullptr;
            // A child control is offered its own notification first; a result other than 0 means
            // that it dealt with it, and the parent's handlers do not see it.
            if (ctl && ctl != this && ctl->GetParent() == this &&
                ctl->SendMessage(WM_REFLECT_BASE + WM_COMMAND, wParam, lParam) != 0) {
                *pResult = 0;
                return TRUE;
            }
        }
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 0;
        return TRUE;
    }
    // An entry in the message map comes before the virtual handler below and replaces it for this
    // message.
    if (const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), message)) {
        *pResult = e->pfn(this, 0, wParam, lParam);
        return TRUE;
    }
    switch (message) {
    case WM_CREATE: r = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)); break;
    case WM_DESTROY: OnDestroy(); break;
    case WM_SIZE: OnSize(flags, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam))); break;
    case WM_MOVE: OnMove(point.x, point.y); break;
    case WM_PAINT: OnPaint(); break;
    case WM_ERASEBKGND: {
        CDC dc;
        dc.m_hDC = dc.m_hAttribDC = reinterpret_cast<HDC>(wParam);
        r = OnEraseBkgnd(&dc);
        // The context is only borrowed for the call; taking the handle out keeps the wrapper's
        // destructor from releasing the sender's context.
        dc.m_hDC = dc.m_hAttribDC = nullptr;
        break;
    }
    case WM_MOUSEMOVE: OnMouseMove(flags, point); break;
    case WM_LBUTTONDOWN: OnLButtonDown(flags, point); break;
    case WM_LBUTTONUP: OnLButtonUp(flags, point); break;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(flags, point); break;
    case WM_RBUTTONDOWN: OnRButtonDown(flags, point); break;
    case WM_RBUTTONUP: OnRButtonUp(flags, point); break;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(flags, point); break;
    case WM_MOUSEWHEEL:
        // The cast to short brings back the sign: 0xFF88 is -120, a turn towards the user.
        r = OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), point);
        break;
    case WM_SETCURSOR:
        r = OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(static_cast<std::uintptr_t>(lParam)),
                        HIWORD(static_cast<std::uintptr_t>(lParam)));
        break;
    case WM_MOUSEACTIVATE:
        r = OnMouseActivate(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(static_cast<std::uintptr_t>(lParam)),
                            HIWORD(static_cast<std::uintptr_t>(lParam)));
        break;
    // The low word of lParam is the repeat count and the high word the flags, so bit 30 of lParam
    // arrives as bit 14 of the flags.
    case WM_KEYDOWN: OnKeyDown(flags, static_cast<UINT>(lParam & 0xFFFF), static_cast<UINT>((lParam >> 16) & 0xFFFF)); break;
    case WM_KEYUP: OnKeyUp(flags, static_cast<UINT>(lParam & 0xFFFF), static_cast<UINT>((lParam >> 16) & 0xFFFF)); break;
    case WM_CHAR: OnChar(flags, static_cast<UINT>(lParam & 0xFFFF), static_cast<UINT>((lParam >> 16) & 0xFFFF)); break;
    case WM_TIMER: OnTimer(static_cast<UINT_PTR>(wParam)); break;
    case WM_HSCROLL:
        // lParam is 0 when the window's own bar sent the message and a bar control's handle
        // otherwise, which is how handlers tell the two apart.
        OnHScroll(scrollCode, scrollPos, static_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
        break;
    case WM_VSCROLL:
        OnVScroll(scrollCode, scrollPos, static_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
        break;
    case WM_CONTEXTMENU: OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), point); break;
    case WM_CAPTURECHANGED: OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam))); break;
    case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam))); break;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam))); break;
    case WM_CLOSE: OnClose(); break;
    case WM_SHOWWINDOW: OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); break;
    case WM_ACTIVATE:
        OnActivate(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam) != 0);
        break;
    case WM_SYSCOMMAND: OnSysCommand(flags, lParam); break;
    default: return FALSE;
    }
    *pResult = r;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETCURSOR: {
        // The parent may decide first; otherwise the class cursor.
        if (m_hWnd && m_hWnd->parent && m_hWnd->parent->SendMessage(WM_SETCURSOR, wParam, lParam))
            return TRUE;
        // Compared as a signed word, because some hit-test codes are negative.
        if (static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))) == HTCLIENT) {
            Input().cursorHandle = AfxLoadCursor(IDC_ARROW);
            ShowCursorOn(m_hWnd, Input().cursorHandle, true);
        }
        return FALSE;
    }
    case WM_MOUSEACTIVATE:
        if (m_hWnd && m_hWnd->parent) {
            // An answer from further up counts before this window's own, so a parent can refuse
            // the activation for its children.
            const LRESULT r = m_hWnd->parent->SendMessage(WM_MOUSEACTIVATE, wParam, lParam);
            if (r)
                return r;
        }
        return MA_ACTIVATE;
    case WM_RBUTTONUP: {
        POINT pt{CPoint(lParam).x, CPoint(lParam).y};
        ClientToScreen(&pt);
        // WM_CONTEXTMENU carries a screen position, hence the conversion. It goes to this window
        // first, and the case below hands it up if no handler takes it.
        SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MakePointLParam(pt.x, pt.y));
        return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        // Climbs one parent at a time until a window handles the message; at the top-level window
        // it ends with 0.
        if (m_hWnd && m_hWnd->parent)
            return m_hWnd->parent->SendMessage(message, wParam, lParam);
        return 0;
    case WM_PAINT: {
        // Making the context is the whole default paint: its constructor takes over the update
        // region and sends WM_ERASEBKGND if an erase is due.
        CPaintDC dc(this);
        return 0;
    }
    case WM_ERASEBKGND: {
        if (!wParam)
            return 0;
        CDC dc;
        dc.m_hDC = dc.m_hAttribDC = reinterpret_cast<HDC>(wParam);
        RECT r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, GetSysColor(COLOR_WINDOW));
        dc.m_hDC = dc.m_hAttribDC = nullptr;
        // A result other than 0 tells CPaintDC that the background is done.
        return 1;
    }
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_GETTEXTLENGTH: return m_hWnd ? m_hWnd->text.GetLength() : 0;
    case WM_GETTEXT: {
        // Copies what fits, always terminated; the result is the length copied.
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!m_hWnd || !buffer || wParam == 0)
            return 0;
        // A text of 10 bytes and a buffer of 5 give 4 bytes and the terminator; the cut goes by
        // bytes, not characters.
        const auto n = std::min(static_cast<std::size_t>(m_hWnd->text.GetLength()), static_cast<std::size_t>(wParam) - 1);
        std::memcpy(buffer, static_cast<LPCTSTR>(m_hWnd->text), n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_SETTEXT:
        if (!m_hWnd)
            return FALSE;
        m_hWnd->text = lParam ? reinterpret_cast<LPCTSTR>(lParam) : "";
        m_hWnd->widget->setWindowTitle(ToQt(m_hWnd->text));
        // Repaints the window because it may draw its text itself, as controls do.
        Invalidate();
        return TRUE;
    default: return 0;
    }
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
    if (!m_hWnd)
        return;
    // Walks a copy and tests each child again, since a handler may destroy the child it runs in or
    // one of its siblings.
    for (CWnd* child : std::vector<CWnd*>(m_hWnd->children)) {
        if (!IsLive(child->m_hWnd))
            continue;
        child->SendMessage(message, wParam, lParam);
        if (bDeep && IsLive(child->m_hWnd))
            child->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

// ---------------------------------------------------------------------------
// Capture, focus, timers

CWnd* CWnd::SetCapture()
{
    InputState& s = Input();
    CWnd* old = s.capture;
    if (old == this)
        return old;
    // Set before the old window is told, so that its handler already finds the new one in
    // GetCapture; lParam names the new window.
    s.capture = this;
    if (old)
        old->SendMessage(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(m_hWnd));
    return old;
}

CWnd* CWnd::GetCapture() { return Input().capture; }

CWnd* CWnd::SetFocus()
{
    InputState& s = Input();
    CWnd* old = s.focus;
    if (old == this || !m_hWnd)
        return old;
    // The recorded focus, not Qt's, decides where DeliverKey sends keys. It is set before
    // WM_KILLFOCUS, so the old window's handler already finds the new one.
    s.focus = this;
    if (old)
        old->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_hWnd));
    // The handler of WM_KILLFOCUS may have destroyed this window.
    if (m_hWnd) {
        m_hWnd->widget->setFocus();
        SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(old ? old->m_hWnd : nullptr));
    }
    return old;
}

CWnd* CWnd::GetFocus() { return Input().focus; }

CWnd* CWnd::GetActiveWindow()
{
    // The frontmost visible top-level window counts as the active one, whether or not it has the
    // focus.
    const auto& tops = Windows().topLevels;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if ((*it)->IsWindowVisible())
            return *it;
    return nullptr;
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*)
{
    if (!m_hWnd)
        return 0;
    QTimer*& timer = m_hWnd->timers[nIDEvent];
    // A known ID keeps its timer, which then starts again with the new interval; a second timer is
    // not made.
    if (!timer) {
        timer = new QTimer(m_hWnd->widget);
        HWND target = m_hWnd;
        CWnd* self = this;
        QObject::connect(timer, &QTimer::timeout, timer, [target, self, nIDEvent] {
            // Sent straight to the window without passing the message filter.
            if (IsLive(target) && target->wnd == self)
                self->SendMessage(WM_TIMER, nIDEvent);
        });
    }
    // An interval of 0 is raised to 1 ms, because a QTimer at 0 would fire on every turn of the
    // event loop.
    timer->start(static_cast<int>(std::max<UINT>(nElapse, 1)));
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    if (!m_hWnd)
        return FALSE;
    const auto it = m_hWnd->timers.find(nIDEvent);
    if (it == m_hWnd->timers.end())
        return FALSE;
    it->second->stop();
    // Deleted later because KillTimer is often called from the handler this same timer is running.
    it->second->deleteLater();
    m_hWnd->timers.erase(it);
    return TRUE;
}

CWnd* CWnd::WindowFromPoint(POINT point)
{
    const auto& tops = Windows().topLevels;
    // From the front to the back. The first visible window that contains the point ends the
    // search, so windows behind it are not looked at.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        QWidget* w = WndImpl::Widget(*it);
        if (!w || !w->isVisible())
            continue;
        const QPoint local = w->mapFromGlobal(QPoint(point.x, point.y));
        if (!w->rect().contains(local))
            continue;
        QWidget* child = w->childAt(local);
        CWnd* found = child ? WndFromWidget(child) : nullptr;
        // A widget that belongs to no window of its own counts as part of the top-level window.
        return found ? found : *it;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Scroll bars

namespace {

SCROLLINFO& Clamped(SCROLLINFO& si)
{
    // Keeps the state usable whatever was passed in: an upside-down range shrinks to nMin and a
    // page larger than the range is cut to it.
    if (si.nMax < si.nMin)
        si.nMax = si.nMin;
    const int page = static_cast<int>(si.nPage);
    const int range = si.nMax - si.nMin + 1;
    if (page > range)
        si.nPage = static_cast<UINT>(range);
    // The last position that still shows a full page: the range 0 to 99 with a page of 10 ends at
    // 90, so a position of 95 becomes 90.
    const int limit = si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0);
    si.nPos = std::clamp(si.nPos, si.nMin, std::max(si.nMin, limit));
    return si;
}

void ApplyScrollInfo(SCROLLINFO& target, const SCROLLINFO& from)
{
    // Just the fields named in the mask are taken. The position is limited again afterwards, so a
    // smaller range alone can move it.
    if (from.fMask & SIF_RANGE) {
        target.nMin = from.nMin;
        target.nMax = from.nMax;
    }
    if (from.fMask & SIF_PAGE)
        target.nPage = from.nPage;
    if (from.fMask & SIF_POS)
        target.nPos = from.nPos;
    if (from.fMask & SIF_TRACKPOS)
        target.nTrackPos = from.nTrackPos;
    Clamped(target);
}

void ReadScrollInfo(const SCROLLINFO& from, LPSCROLLINFO to, UINT nMask)
{
    // Fields outside the mask keep what the caller had in them.
    to->fMask = nMask;
    if (nMask & SIF_RANGE) {
        to->nMin = from.nMin;
        to->nMax = from.nMax;
    }
    if (nMask & SIF_PAGE)
        to->nPage = from.nPage;
    if (nMask & SIF_POS)
        to->nPos = from.nPos;
    if (nMask & SIF_TRACKPOS)
        to->nTrackPos = from.nTrackPos;
}

} // namespace

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    // A class that serves its scrolling through a bar control names it in GetScrollBarCtrl, and
    // the calls go there.
    if (CScrollBar* bar = GetScrollBarCtrl(nBar))
        return bar->SetScrollInfo(lpScrollInfo, bRedraw);
    if (!m_hWnd || (nBar != SB_HORZ && nBar != SB_VERT))
        return FALSE;
    HWND self = m_hWnd;
    SCROLLINFO& si = self->scroll[nBar];
    ApplyScrollInfo(si, *lpScrollInfo);
    // A new range or page shows the bar when there is something to scroll
    // and hides it otherwise (or only disables it, when asked to), as the
    // window system does with a window's own bars.
    if (self->ownBars && (lpScrollInfo->fMask & (SIF_RANGE | SIF_PAGE))) {
        // For the range 0 to 99, a page of 99 still scrolls by one step, while a page of 100 shows
        // everything and leaves nothing to scroll. The 64-bit difference avoids overflow with
        // extreme ranges.
        const bool scrolls = si.nMax > si.nMin && (si.nPage == 0 || static_cast<long long>(si.nPage) <=
                                                                         static_cast<long long>(si.nMax) - si.nMin);
        const bool keep = (lpScrollInfo->fMask & SIF_DISABLENOSCROLL) != 0;
        // Showing or hiding a bar sends WM_SIZE, whose handler may set the scroll state again or
        // destroy the window, hence the IsLive tests that follow.
        ShowScrollBar(static_cast<UINT>(nBar), scrolls || keep ? TRUE : FALSE);
        if (IsLive(self) && self->bars[nBar])
            self->bars[nBar]->setEnabled(scrolls);
    }
    if (IsLive(self) && self->bars[nBar])
        static_cast<BarWidget*>(self->bars[nBar])->Sync(self->scroll[nBar]);
    // Returns the position after limiting, which may differ from the one asked for.
    return IsLive(self) ? self->scroll[nBar].nPos : 0;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    if (CScrollBar* bar = GetScrollBarCtrl(nBar))
        return bar->GetScrollInfo(lpScrollInfo, nMask);
    if (!m_hWnd || (nBar != SB_HORZ && nBar != SB_VERT))
        return FALSE;
    ReadScrollInfo(m_hWnd->scroll[nBar], lpScrollInfo, nMask);
    return TRUE;
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    if (CScrollBar* bar = GetScrollBarCtrl(nBar))
        return bar->SetScrollPos(nPos, bRedraw);
    if (!m_hWnd || (nBar != SB_HORZ && nBar != SB_VERT))
        return 0;
    // Read before the change, since the previous position is the result.
    const int old = m_hWnd->scroll[nBar].nPos;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, nPos, 0};
    SetScrollInfo(nBar, &si, bRedraw);
    return old;
}

int CWnd::GetScrollPos(int nBar) const
{
    if (CScrollBar* bar = GetScrollBarCtrl(nBar))
        return bar->GetScrollPos();
    if (!m_hWnd || (nBar != SB_HORZ && nBar != SB_VERT))
        return 0;
    return m_hWnd->scroll[nBar].nPos;
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    SetScrollInfo(nBar, &si, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const
{
    // Starts at zero, so a window without scroll state reports the range 0 to 0.
    SCROLLINFO si{};
    const_cast<CWnd*>(this)->GetScrollInfo(nBar, &si, SIF_RANGE);
    *lpMinPos = si.nMin;
    *lpMaxPos = si.nMax;
}

int CWnd::GetScrollLimit(int nBar)
{
    SCROLLINFO si{};
    GetScrollInfo(nBar, &si, SIF_RANGE | SIF_PAGE);
    // Uses the same limit as Clamped: the largest position SetScrollPos can reach.
    return std::max(si.nMin, si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0));
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    if (!m_hWnd || !m_hWnd->ownBars)
        return;
    bool changed = false;
    for (int b : {SB_HORZ, SB_VERT}) {
        if (nBar != static_cast<UINT>(b) && nBar != SB_BOTH)
            continue;
        // Collects the change over both bars, so that SB_BOTH resizes the client area once.
        changed = changed || m_hWnd->scrollShown[b] != (bShow != FALSE);
        m_hWnd->scrollShown[b] = bShow != FALSE;
        const DWORD flag = b == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
        // The style bit follows the bar, so GetStyle tells whether it is shown.
        m_hWnd->style = bShow ? (m_hWnd->style | flag) : (m_hWnd->style & ~flag);
    }
    // The client area changes size: the window hears of it at once.
    if (changed)
        m_hWnd->SyncSize();
}

// Null means that the window's own bars are used; a derived class returns its bar control here.
CScrollBar* CWnd::GetScrollBarCtrl(int) const { return nullptr; }

// ---------------------------------------------------------------------------
// Default handlers

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// Like the handlers after it, hands the message back to DefWindowProc through Default(), so an
// override that calls its base version gets the default processing.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }

// ---------------------------------------------------------------------------
// Contexts

CClientDC::CClientDC(CWnd* pWnd) : m_pWnd(pWnd)
{
    // Without a window the object stays without a context. Drawing through it goes to the back
    // image, and the change handler set in CreateEx then shows it.
    if (CWindowSurface* surface = pWnd ? pWnd->GetSurface() : nullptr)
        Attach(surface->CreateClientDC());
}

CClientDC::~CClientDC() = default;

CPaintDC::CPaintDC(CWnd* pWnd) : m_pWnd(pWnd)
{
    WndImpl* impl = pWnd ? pWnd->m_hWnd : nullptr;
    if (!impl)
        return;
    const QRegion area = impl->update;
    // Emptied before anything is drawn, so that what the painting itself invalidates gathers for
    // the next paint and is not lost.
    impl->update = QRegion();
    CRgn rgn;
    SetRegion(rgn, area);
    Attach(impl->surface->CreatePaintDC(&rgn));
    const QRect b = area.boundingRect();
    m_ps.hdc = m_hDC;
    // The bounding box of the region; the clip set above is the exact shape.
    m_ps.rcPaint = area.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    m_ps.fErase = impl->erase ? TRUE : FALSE;
    if (impl->erase) {
        // Cleared before the message is sent, so that an erase requested by the handler is kept
        // for the next paint.
        impl->erase = false;
        // The erase handler may select other tools or another clip; restoring afterwards gives the
        // paint code a context in its first state.
        const int saved = SaveDC();
        // Still TRUE for the paint code when the handler returned 0, which means that the
        // background was not erased.
        m_ps.fErase = pWnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(m_hDC)) ? FALSE : TRUE;
        if (m_hDC)
            RestoreDC(saved);
    }
}

CPaintDC::~CPaintDC() = default;

// ---------------------------------------------------------------------------
// CScrollBar

namespace {

// Carries the direction to the factory, whose signature has no room for it; CScrollBar::Create
// sets it just before the window is made.
Qt::Orientation g_nextBarOrientation = Qt::Horizontal;

QWidget* MakeScrollBarWidget(WndImpl* impl, QWidget* parent)
{
    return new ScrollBarWidget(impl, parent, g_nextBarOrientation);
}

} // namespace

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // A size box is no bar: it gets the plain window widget, and the casts to ScrollBarWidget
    // further down then give null and are skipped.
    if (!(dwStyle & SBS_SIZEBOX)) {
        g_nextBarOrientation = (dwStyle & SBS_VERT) ? Qt::Vertical : Qt::Horizontal;
        SetNextWidgetFactory(&MakeScrollBarWidget);
    }
    if (!CWnd::Create("SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // A bar's own state is kept in its first slot.
    m_hWnd->scroll[0] = SCROLLINFO{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 0, 0, 0};
    if (auto* w = dynamic_cast<ScrollBarWidget*>(m_hWnd->widget))
        w->Sync(m_hWnd->scroll[0]);
    return TRUE;
}

BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL)
{
    if (!m_hWnd)
        return FALSE;
    // Merged and limited first, so that the widget shows the corrected values and not those passed
    // in.
    ApplyScrollInfo(m_hWnd->scroll[0], *lpScrollInfo);
    if (auto* w = dynamic_cast<ScrollBarWidget*>(m_hWnd->widget))
        w->Sync(m_hWnd->scroll[0]);
    return m_hWnd->scroll[0].nPos;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    if (!m_hWnd)
        return FALSE;
    ReadScrollInfo(m_hWnd->scroll[0], lpScrollInfo, nMask);
    return TRUE;
}

int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw)
{
    if (!m_hWnd)
        return 0;
    const int old = m_hWnd->scroll[0].nPos;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, nPos, 0};
    SetScrollInfo(&si, bRedraw);
    return old;
}

int CScrollBar::GetScrollPos() const { return m_hWnd ? m_hWnd->scroll[0].nPos : 0; }

void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw)
{
    // Changes the range alone; page and position stay unless the new range forces them lower or
    // higher.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    SetScrollInfo(&si, bRedraw);
}

void CScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const
{
    *lpMinPos = m_hWnd ? m_hWnd->scroll[0].nMin : 0;
    *lpMaxPos = m_hWnd ? m_hWnd->scroll[0].nMax : 0;
}

int CScrollBar::GetScrollLimit()
{
    if (!m_hWnd)
        return 0;
    const SCROLLINFO& si = m_hWnd->scroll[0];
    // With the range 0 to 100 and no page the limit is 100; a page of 11 brings it down to 90.
    return std::max(si.nMin, si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0));
}

BOOL CScrollBar::EnableScrollBar(UINT nArrowFlags)
{
    // 0 enables the bar and other values disable the whole of it, not single arrows.
    EnableWindow(nArrowFlags == 0);
    return TRUE;
}

void CScrollBar::Notify(UINT nSBCode, int nPos)
{
    CWnd* parent = GetParent();
    if (!parent || !m_hWnd)
        return;
    // Stored before the parent hears of it, so that its handler can ask the bar for the drag
    // position.
    if (nSBCode == SB_THUMBTRACK)
        m_hWnd->scroll[0].nTrackPos = nPos;
    // The bar's handle goes along in lParam, so a parent with several bars can tell which one
    // moved.
    parent->SendMessage(IsHorizontal() ? WM_HSCROLL : WM_VSCROLL, MakeScrollWParam(nSBCode, nPos),
                        reinterpret_cast<LPARAM>(m_hWnd));
}
