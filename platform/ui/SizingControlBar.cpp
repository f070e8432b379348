/*
 * Puts each bar's window into a QDockWidget of the frame's QMainWindow and remembers one size each
 * for horizontal docking, vertical docking and floating. StoreSize picks the slot from the bar's
 * present state and ApplySize asks the toolkit for that size; sizes the toolkit sets come back
 * through OnSize and are stored again. DockAt, ShowBar and ApplySize do nothing until Create has
 * made the dock widget. Created bars are listed in a shared vector, which the global load and save
 * walk.
 */
#include "platform/ui/SizingControlBar.h"

#include <QDockWidget>
#include <QLayout>
#include <QMainWindow>

#include <algorithm>
#include <vector>

#include "platform/core/Profile.h"
#include "platform/core/TextCodec.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/WndPrivate.h"

IMPLEMENT_DYNAMIC(CSizingControlBar, CControlBar)

namespace {

std::vector<CSizingControlBar*>& AllBars()
{
    static std::vector<CSizingControlBar*> bars;
    return bars;
}

// Left is tested first, then right, then bottom; a style with no alignment flag falls through to
// the top.
Qt::DockWidgetArea AreaOf(DWORD dwAlign)
{
    if (dwAlign & CBRS_ALIGN_LEFT)
        return Qt::LeftDockWidgetArea;
    if (dwAlign & CBRS_ALIGN_RIGHT)
        return Qt::RightDockWidgetArea;
    if (dwAlign & CBRS_ALIGN_BOTTOM)
        return Qt::BottomDockWidgetArea;
    return Qt::TopDockWidgetArea;
}

// Null when the frame's widget is no QMainWindow, which is how Create refuses an unsuitable
// parent.
QMainWindow* MainWindowOf(const CWnd* frame) { return qobject_cast<QMainWindow*>(WndImpl::Widget(frame)); }

} // namespace

CSizingControlBar::CSizingControlBar() = default;

// OnDestroy normally has removed the bar already and this finds nothing; otherwise the list would
// keep a dangling pointer for GlobalSaveState to follow.
CSizingControlBar::~CSizingControlBar()
{
    auto& bars = AllBars();
    bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
}

BOOL CSizingControlBar::Create(LPCTSTR lpszWindowName, CWnd* pParentWnd, CSize sizeDefault, BOOL bHasGripper, UINT nID,
                               DWORD dwStyle)
{
    QMainWindow* main = MainWindowOf(pParentWnd);
    if (!main)
        return FALSE;
    m_szHorz = m_szVert = m_szFloat = sizeDefault;
    m_cyGripper = bHasGripper ? 12 : 0;
    // The visible style is held back until ShowBar at the end, when the dock widget exists.
    if (!CreateBar(pParentWnd, (dwStyle & ~WS_VISIBLE) | WS_CLIPCHILDREN, nID, lpszWindowName))
        return FALSE;
    m_pDock = new QDockWidget(QString::fromStdString(Utf8FromGbk(lpszWindowName ? lpszWindowName : "")), main);
    // QMainWindow's saveState and restoreState tell docks apart by object name, so bars of one
    // frame need different ids.
    m_pDock->setObjectName(QStringLiteral("SCBar-%1").arg(nID));
    m_pDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                         QDockWidget::DockWidgetFloatable);
    QWidget* content = m_hWnd->widget;
    content->setMinimumSize(m_szMin.cx, m_szMin.cy);
    m_pDock->setWidget(content);
    // A change of parent hides a widget, so the content is shown again; from here on the dock
    // decides whether it is seen.
    content->show();
    main->addDockWidget(AreaOf(m_dwStyle), m_pDock);
    // The close button hides the bar as the frame's ShowControlBar would.
    QObject::connect(m_pDock, &QDockWidget::visibilityChanged, m_pDock, [this](bool) {
        // OnDestroy clears m_pDock before it hides the dock, so the signal from that hide stops
        // here.
        if (!m_hWnd || !m_pDock)
            return;
        // The signal also reports false when a tabbed dock goes behind another. isHidden() stays
        // false then, so such a bar still counts as visible.
        if (m_pDock->isHidden())
            ModifyStyle(WS_VISIBLE, 0);
        else
            ModifyStyle(0, WS_VISIBLE);
    });
    QObject::connect(m_pDock, &QDockWidget::dockLocationChanged, m_pDock, [this](Qt::DockWidgetArea area) {
        if (!m_hWnd)
            return;
        // The alignment bits follow the user's drag; IsHorzDocked, IsVertDocked and the size slot
        // ApplySize picks all depend on them.
        m_dwStyle &= ~CBRS_ALIGN_ANY;
        m_dwStyle |= area == Qt::LeftDockWidgetArea    ? CBRS_ALIGN_LEFT
                     : area == Qt::RightDockWidgetArea  ? CBRS_ALIGN_RIGHT
                     : area == Qt::BottomDockWidgetArea ? CBRS_ALIGN_BOTTOM
                                                        : CBRS_ALIGN_TOP;
        ApplySize();
    });
    AllBars().push_back(this);
    ApplySize();
    ShowBar((dwStyle & WS_VISIBLE) != 0);
    return TRUE;
}

void CSizingControlBar::OnDestroy()
{
    auto& bars = AllBars();
    bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
    if (m_pDock) {
        QDockWidget* dock = m_pDock;
        // Cleared first, so handlers that run during hide() find no dock.
        m_pDock = nullptr;
        dock->hide();
        // Deletion waits for the event loop, because this may run inside an event of the dock or
        // of the widget it holds.
        dock->deleteLater();
    }
    CControlBar::OnDestroy();
}

BOOL CSizingControlBar::IsFloating() const { return m_pDock && m_pDock->isFloating(); }
// A floating bar keeps the alignment bits of its last side, so the bits alone do not tell whether
// it is docked.
BOOL CSizingControlBar::IsHorzDocked() const { return !IsFloating() && (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)); }
BOOL CSizingControlBar::IsVertDocked() const { return !IsFloating() && (m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)); }

void CSizingControlBar::DockAt(DWORD dwAlign)
{
    QMainWindow* main = MainWindowOf(m_pDockSite);
    if (!main || !m_pDock)
        return;
    // Only the alignment bits change. They must name the new side before ApplySize runs, or it
    // would take the size kept for the old one.
    m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | (dwAlign & CBRS_ALIGN_ANY);
    m_pDock->setFloating(false);
    main->addDockWidget(AreaOf(dwAlign), m_pDock);
    ApplySize();
}

void CSizingControlBar::ShowBar(BOOL bShow)
{
    if (!m_pDock)
        return;
    m_pDock->setVisible(bShow != FALSE);
    if (bShow) {
        ModifyStyle(0, WS_VISIBLE);
        ApplySize(); // shown again at its last size
    } else {
        ModifyStyle(WS_VISIBLE, 0);
    }
}

BOOL CSizingControlBar::IsBarVisible() const { return m_pDock && !m_pDock->isHidden(); }

// StoreSize does not check the size, so the minimum is applied here: with 33 x 32, a request for
// 10 x 100 is stored as 33 x 100.
void CSizingControlBar::SetCurrentSize(CSize size)
{
    StoreSize(CSize(std::max(size.cx, m_szMin.cx), std::max(size.cy, m_szMin.cy)));
    ApplySize();
}

void CSizingControlBar::StoreSize(CSize size)
{
    if (IsFloating())
        m_szFloat = size;
    else if (IsVertDocked())
        m_szVert = size;
    else
        m_szHorz = size;
}

void CSizingControlBar::ApplySize()
{
    QMainWindow* main = MainWindowOf(m_pDockSite);
    if (!main || !m_pDock)
        return;
    if (IsFloating()) {
        m_pDock->resize(m_szFloat.cx, m_szFloat.cy);
        return;
    }
    // resizeDocks works on the current arrangement, so a pending layout is settled first.
    if (main->layout())
        main->layout()->activate();
    // Along its row the toolkit shares the length; across it the bar keeps
    // its thickness.
    const CSize keep = IsVertDocked() ? m_szVert : m_szHorz;
    // keep is a copy because the layout passes can bring OnSize, which overwrites the stored size.
    // A left-docked bar stored as 200 x 500 asks only for width 200; its height becomes what the
    // column gives, and cx is put back to 200 at the end.
    if (IsVertDocked())
        main->resizeDocks({m_pDock}, {static_cast<int>(keep.cx)}, Qt::Horizontal);
    else
        main->resizeDocks({m_pDock}, {static_cast<int>(keep.cy)}, Qt::Vertical);
    if (main->layout())
        main->layout()->activate();
    if (m_pDockSite)
        m_pDockSite->RecalcLayout();
    // The row length is the toolkit's; the thickness asked for stays.
    if (IsVertDocked())
        m_szVert.cx = keep.cx;
    else
        m_szHorz.cy = keep.cy;
}

void CSizingControlBar::OnSize(UINT nType, int cx, int cy)
{
    // After the base call, empty sizes and hidden bars are passed over, so hiding a bar does not
    // spoil its remembered size.
    CControlBar::OnSize(nType, cx, cy);
    // A size the user dragged to is kept for the state the bar is in; the
    // bar's size is that of its dock window, title included.
    if (cx > 0 && cy > 0 && IsBarVisible() && m_pDock) {
        const QSize s = m_pDock->size();
        StoreSize(CSize(std::max(s.width(), static_cast<int>(m_szMin.cx)),
                        std::max(s.height(), static_cast<int>(m_szMin.cy))));
    }
}

// The prefix "Main" and the id 120 give the section "Main-SCBar-120". LoadState has to build the
// same name and use the same keys.
void CSizingControlBar::SaveState(LPCTSTR lpszProfileName)
{
    CString section;
    section.Format("%s-SCBar-%d", lpszProfileName ? lpszProfileName : "", GetDlgCtrlID());
    CProfile& profile = AfxGetProfile();
    profile.WriteProfileInt(section, "sizeHorzCX", m_szHorz.cx);
    profile.WriteProfileInt(section, "sizeHorzCY", m_szHorz.cy);
    profile.WriteProfileInt(section, "sizeVertCX", m_szVert.cx);
    profile.WriteProfileInt(section, "sizeVertCY", m_szVert.cy);
    profile.WriteProfileInt(section, "sizeFloatCX", m_szFloat.cx);
    profile.WriteProfileInt(section, "sizeFloatCY", m_szFloat.cy);
}

void CSizingControlBar::LoadState(LPCTSTR lpszProfileName)
{
    CString section;
    section.Format("%s-SCBar-%d", lpszProfileName ? lpszProfileName : "", GetDlgCtrlID());
    const CProfile& profile = AfxGetProfile();
    // A missing key keeps the current value, and anything below the minimum is raised: a stored
    // width of 0 comes back as 33.
    auto read = [&](const char* entry, LONG current, LONG minimum) {
        const int v = static_cast<int>(profile.GetProfileInt(section, entry, current));
        return std::max<LONG>(v, minimum);
    };
    m_szHorz.cx = read("sizeHorzCX", m_szHorz.cx, m_szMin.cx);
    m_szHorz.cy = read("sizeHorzCY", m_szHorz.cy, m_szMin.cy);
    m_szVert.cx = read("sizeVertCX", m_szVert.cx, m_szMin.cx);
    m_szVert.cy = read("sizeVertCY", m_szVert.cy, m_szMin.cy);
    m_szFloat.cx = read("sizeFloatCX", m_szFloat.cx, m_szMin.cx);
    m_szFloat.cy = read("sizeFloatCY", m_szFloat.cy, m_szMin.cy);
    ApplySize();
}

void CSizingControlBar::GlobalLoadState(LPCTSTR lpszProfileName)
{
    // Walks a copy of the list, since LoadState lays out windows and handlers run by that could
    // add or remove bars. Saving touches no window and walks the list itself.
    for (CSizingControlBar* bar : std::vector<CSizingControlBar*>(AllBars()))
        bar->LoadState(lpszProfileName);
}

void CSizingControlBar::GlobalSaveState(LPCTSTR lpszProfileName)
{
    for (CSizingControlBar* bar : AllBars())
        bar->SaveState(lpszProfileName);
}
