#include "platform/core/SystemMetrics.h"

#include <atomic>

namespace {

// The classic "Windows Standard" scheme: grey 3-D faces, navy selection.
constexpr COLORREF kSysColors[] = {
    RGB(192, 192, 192), // COLOR_SCROLLBAR
    RGB(0, 128, 128),   // COLOR_BACKGROUND
    RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(192, 192, 192), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(192, 192, 192), // COLOR_ACTIVEBORDER
    RGB(192, 192, 192), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(0, 0, 128),     // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(192, 192, 192), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),       // COLOR_3DDKSHADOW
    RGB(192, 192, 192), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    RGB(0, 0, 0),       // (unused index 25)
    RGB(0, 0, 255),     // COLOR_HOTLIGHT
    RGB(16, 132, 208),  // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181), // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 0, 128),     // COLOR_MENUHILIGHT
    RGB(192, 192, 192), // COLOR_MENUBAR
};

// Metrics of a 96-dpi classic desktop. Entries marked -1 depend on the screen.
constexpr int kScreenDependent = -1;
constexpr int kMetrics[] = {
    kScreenDependent, // SM_CXSCREEN
    kScreenDependent, // SM_CYSCREEN
    16,               // SM_CXVSCROLL
    16,               // SM_CYHSCROLL
    19,               // SM_CYCAPTION
    1,                // SM_CXBORDER
    1,                // SM_CYBORDER
    3,                // SM_CXDLGFRAME
    3,                // SM_CYDLGFRAME
    16,               // SM_CYVTHUMB
    16,               // SM_CXHTHUMB
    32,               // SM_CXICON
    32,               // SM_CYICON
    32,               // SM_CXCURSOR
    32,               // SM_CYCURSOR
    19,               // SM_CYMENU
    kScreenDependent, // SM_CXFULLSCREEN
    kScreenDependent, // SM_CYFULLSCREEN
    0,                // SM_CYKANJIWINDOW
    1,                // SM_MOUSEPRESENT
    16,               // SM_CYVSCROLL
    16,               // SM_CXHSCROLL
    0,                // SM_DEBUG
    0,                // SM_SWAPBUTTON
    0, 0, 0, 0,       // reserved
    112,              // SM_CXMIN
    27,               // SM_CYMIN
    18,               // SM_CXSIZE
    18,               // SM_CYSIZE
    4,                // SM_CXFRAME
    4,                // SM_CYFRAME
    112,              // SM_CXMINTRACK
    27,               // SM_CYMINTRACK
    4,                // SM_CXDOUBLECLK
    4,                // SM_CYDOUBLECLK
    75,               // SM_CXICONSPACING
    75,               // SM_CYICONSPACING
    0,                // SM_MENUDROPALIGNMENT
    0,                // SM_PENWINDOWS
    1,                // SM_DBCSENABLED: a Chinese system
    3,                // SM_CMOUSEBUTTONS
    0,                // SM_SECURE
    2,                // SM_CXEDGE
    2,                // SM_CYEDGE
    160,              // SM_CXMINSPACING
    24,               // SM_CYMINSPACING
    16,               // SM_CXSMICON
    16,               // SM_CYSMICON
    16,               // SM_CYSMCAPTION
    12,               // SM_CXSMSIZE
    15,               // SM_CYSMSIZE
    18,               // SM_CXMENUSIZE
    18,               // SM_CYMENUSIZE
    8,                // SM_ARRANGE
    160,              // SM_CXMINIMIZED
    24,               // SM_CYMINIMIZED
    kScreenDependent, // SM_CXMAXTRACK
    kScreenDependent, // SM_CYMAXTRACK
    kScreenDependent, // SM_CXMAXIMIZED
    kScreenDependent, // SM_CYMAXIMIZED
    3,                // SM_NETWORK
    0, 0, 0,          // reserved
    0,                // SM_CLEANBOOT
    4,                // SM_CXDRAG
    4,                // SM_CYDRAG
    0,                // SM_SHOWSOUNDS
    13,               // SM_CXMENUCHECK
    13,               // SM_CYMENUCHECK
    0,                // SM_SLOWMACHINE
    0,                // SM_MIDEASTENABLED
    1,                // SM_MOUSEWHEELPRESENT
    0,                // SM_XVIRTUALSCREEN
    0,                // SM_YVIRTUALSCREEN
    kScreenDependent, // SM_CXVIRTUALSCREEN
    kScreenDependent, // SM_CYVIRTUALSCREEN
    1,                // SM_CMONITORS
    1,                // SM_SAMEDISPLAYFORMAT
};
static_assert(sizeof(kMetrics) / sizeof(kMetrics[0]) == SM_SAMEDISPLAYFORMAT + 1);
static_assert(sizeof(kSysColors) / sizeof(kSysColors[0]) == COLOR_MENUBAR + 1);

// The taskbar of the classic desktop sits along the bottom edge.
constexpr int kTaskbarHeight = 28;

std::atomic<int> g_screenCx{kDefaultScreenWidth};
std::atomic<int> g_screenCy{kDefaultScreenHeight};

int ScreenMetric(int nIndex)
{
    const int cx = g_screenCx.load();
    const int cy = g_screenCy.load();
    const int frame = kMetrics[SM_CXFRAME];
    switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN: return cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return cy;
    case SM_CXFULLSCREEN: return cx;
    case SM_CYFULLSCREEN: return cy - kTaskbarHeight - kMetrics[SM_CYCAPTION];
    case SM_CXMAXTRACK: return cx + 2 * (frame + 2);
    case SM_CYMAXTRACK: return cy + 2 * (frame + 2);
    case SM_CXMAXIMIZED: return cx + 2 * frame;
    case SM_CYMAXIMIZED: return cy - kTaskbarHeight + 2 * frame;
    default: return 0;
    }
}

} // namespace

COLORREF GetSysColor(int nIndex)
{
    if (nIndex < 0 || nIndex > COLOR_MENUBAR)
        return 0;
    return kSysColors[nIndex];
}

int GetSystemMetrics(int nIndex)
{
    if (nIndex < 0 || nIndex > SM_SAMEDISPLAYFORMAT)
        return 0;
    const int value = kMetrics[nIndex];
    return value == kScreenDependent ? ScreenMetric(nIndex) : value;
}

void SetSystemScreenSize(int cx, int cy)
{
    // Bounded so that the derived metrics above cannot overflow.
    constexpr int kMaxScreen = 1 << 20;
    g_screenCx.store(cx < 1 ? 1 : (cx > kMaxScreen ? kMaxScreen : cx));
    g_screenCy.store(cy < 1 ? 1 : (cy > kMaxScreen ? kMaxScreen : cy));
}

CScreenSizeScope::CScreenSizeScope(int cx, int cy)
    : m_oldCx(GetSystemMetrics(SM_CXSCREEN)), m_oldCy(GetSystemMetrics(SM_CYSCREEN))
{
    SetSystemScreenSize(cx, cy);
}

CScreenSizeScope::~CScreenSizeScope()
{
    SetSystemScreenSize(m_oldCx, m_oldCy);
}
