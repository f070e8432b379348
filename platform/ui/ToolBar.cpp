/*
 * Builds a row of command buttons from a list of ids, draws them and turns clicks into WM_COMMAND
 * for the owner. The button vector is the shared state: SetButtons fills it, MakeImages gives the
 * buttons their pictures, and LayoutButtons places them afterwards, because a button's width
 * depends on whether it has a picture. Painting and hit testing read the stored rectangles and
 * style bits. The mouse handlers and the idle update pass change styles through SetButtonStyle,
 * which repaints just the button that changed. SaveState and RestoreState keep visibility and ids
 * in the profile.
 */
#include "platform/ui/ToolBar.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

#include "platform/core/SystemMetrics.h"
#include "platform/core/TextCodec.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/ResourceImagesPrivate.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndPrivate.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

constexpr int kBorder = 2;
constexpr int kSeparator = 8;

// Lets the update handlers of a command act on a tool bar button. The casts rely on OnUpdateCmdUI
// having set m_pOther to the bar and m_nIndex to the button before DoUpdate runs.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CToolBar*>(m_pOther);
        const int i = static_cast<int>(m_nIndex);
        const UINT style = bar->GetButtonStyle(i);
        // Disabling also clears the pressed bit, so a button that is disabled while held down does
        // not stay drawn as pressed.
        bar->SetButtonStyle(i, bOn ? (style & ~TBBS_DISABLED) : ((style | TBBS_DISABLED) & ~TBBS_PRESSED));
    }
    void SetCheck(int nCheck) override
    {
        auto* bar = static_cast<CToolBar*>(m_pOther);
        const int i = static_cast<int>(m_nIndex);
        // Both bits go first, so checked and indeterminate exclude each other; an nCheck other
        // than 1 or 2 leaves the button unchecked.
        UINT style = bar->GetButtonStyle(i) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1)
            style |= TBBS_CHECKED;
        else if (nCheck == 2)
            style |= TBBS_INDETERMINATE;
        bar->SetButtonStyle(i, style | TBBS_CHECKBOX);
    }
};

// The tip of a command: its string after the line break.
CString TipOf(UINT nID)
{
    CString text;
    AfxLoadString(nID, text);
    // For "Open an existing file\nOpen" the tip is "Open"; a string without a line break gives an
    // empty tip.
    const int lineBreak = text.Find('\n');
    return lineBreak >= 0 ? text.Mid(lineBreak + 1) : CString();
}

QColor Colour(int nIndex)
{
    const COLORREF c = GetSysColor(nIndex);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

std::shared_ptr<CBitmap> ToBitmap(const QImage& image)
{
    // RGB32 rows are width * 4 bytes with no padding, so the pixels can be handed over as one
    // block.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    auto bitmap = std::make_shared<CBitmap>();
    // Rows of four bytes a pixel, blue first, as the toolkit keeps them.
    if (!bitmap->CreateBitmap(rgb.width(), rgb.height(), 1, 32, rgb.constBits()))
        return nullptr;
    return bitmap;
}

// A disabled button's picture: what is drawn of it, embossed in the
// highlight and shadow colours on the button face.
QImage Embossed(const QImage& picture)
{
    // The ink is a mask: only its alpha counts, since tinted replaces the black with the wanted
    // colour.
    QImage ink(picture.size(), QImage::Format_ARGB32);
    ink.fill(Qt::transparent);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Light parts of a picture stay face; its dark strokes show.
            if (c.alpha() >= 128 && c.lightness() < 192)
                ink.setPixelColor(x, y, Qt::black);
        }
    auto tinted = [&](const QColor& colour) {
        QImage t = ink;
        QPainter p(&t);
        // SourceIn keeps the fill colour only where the ink is opaque, so the strokes are
        // recoloured and the rest stays transparent.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(t.rect(), colour);
        return t;
    };
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(Colour(COLOR_BTNFACE));
    QPainter p(&out);
    // The highlight copy goes first, one pixel to the right and down. The shadow copy drawn over
    // it leaves a light edge visible, which gives the embossed look.
    p.drawImage(1, 1, tinted(Colour(COLOR_BTNHIGHLIGHT)));
    p.drawImage(0, 0, tinted(Colour(COLOR_BTNSHADOW)));
    return out;
}

} // namespace

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateBar(pParentWnd, dwStyle, nID); }

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, RECT, UINT nID)
{
    return CreateBar(pParentWnd, dwStyle, nID);
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    // An id with no registered bar fails here, before the present buttons or sizes are touched.
    const std::vector<UINT>* ids = AfxLoadToolBar(nIDResource);
    if (!ids)
        return FALSE;
    const CSize image = AfxToolBarImageSize(nIDResource);
    if (image.cx > 0 && image.cy > 0) {
        // The button's border and pressed offset around the picture.
        m_sizeImage = image;
        // A 16 by 15 picture gives a 23 by 22 button, the same as the class defaults. The sizes
        // must be set before SetButtons, which scales the pictures and lays out the row from them.
        m_sizeButton = CSize(image.cx + 7, image.cy + 7);
    }
    return SetButtons(ids->data(), static_cast<int>(ids->size()));
}

void CToolBar::MakeImages()
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (Button& b : m_buttons) {
        // The old pictures are dropped first, so a button whose command has no picture ends with
        // null and shows its text instead.
        b.image.reset();
        b.disabledImage.reset();
        if (b.nStyle & TBBS_SEPARATOR)
            continue;
        QImage picture = ToolButtonImage(b.nID, std::max<int>(m_sizeImage.cx, m_sizeImage.cy));
        if (picture.isNull())
            continue;
        // A larger picture is shrunk in proportion: 32 by 32 in a box of 16 by 15 becomes 15 by
        // 15. A smaller one keeps its size and is centred when painted.
        const QSize box(std::max<int>(1, m_sizeImage.cx), std::max<int>(1, m_sizeImage.cy));
        if (picture.width() > box.width() || picture.height() > box.height())
            picture = picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The bitmaps are opaque, so transparent parts are filled with the face colour here and
        // OnPaint can simply copy the pixels.
        QImage onFace(picture.size(), QImage::Format_RGB32);
        onFace.fill(QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
        QPainter(&onFace).drawImage(0, 0, picture);
        b.image = ToBitmap(onFace);
        // Embossed gets the picture itself and not the copy on the face, because it needs the
        // alpha to find the strokes.
        b.disabledImage = ToBitmap(Embossed(picture));
    }
}

BOOL CToolBar::HasButtonImage(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() && m_buttons[static_cast<std::size_t>(nIndex)].image != nullptr;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    m_buttons.clear();
    for (int i = 0; i < nIDCount; ++i) {
        // An id of 0 makes a separator, and a null array makes nIDCount of them.
        const UINT id = lpIDArray ? lpIDArray[i] : 0;
        m_buttons.push_back(
            Button{id, id == 0 ? TBBS_SEPARATOR : TBBS_BUTTON, id == 0 ? CString() : TipOf(id), RECT{}, {}, {}});
    }
    // Both are indices into the list just replaced, so they are reset before a mouse handler can
    // use them on the new one.
    m_nPressed = m_nHot = -1;
    MakeImages();
    // The layout is done before the frame is asked to rearrange its bars, and needs the pictures
    // made above.
    LayoutButtons();
    if (m_pDockSite)
        m_pDockSite->RecalcLayout();
    Invalidate();
    return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    MakeImages();
    LayoutButtons();
    Invalidate();
}

// Gives the first button with the id, or -1. Separators are passed over, so their id 0 does not
// match.
int CToolBar::CommandToIndex(UINT nIDFind) const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].nID == nIDFind && !(m_buttons[i].nStyle & TBBS_SEPARATOR))
            return static_cast<int>(i);
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<std::size_t>(nIndex)].nID : 0;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    *lpRect = nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<std::size_t>(nIndex)].rect : RECT{0, 0, 0, 0};
}

// A bad index throws std::out_of_range here and in SetButtonStyle, unlike in the other getters; a
// negative one becomes a huge unsigned value and is caught as well.
UINT CToolBar::GetButtonStyle(int nIndex) const { return m_buttons.at(static_cast<std::size_t>(nIndex)).nStyle; }

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    Button& b = m_buttons.at(static_cast<std::size_t>(nIndex));
    // The idle pass sets styles over and over; without this return the buttons would be repainted
    // each time though nothing had changed.
    if (b.nStyle == nStyle)
        return;
    b.nStyle = nStyle;
    InvalidateRect(&b.rect, TRUE);
}

BOOL CToolBar::SetButtonText(int nIndex, LPCTSTR lpszText)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    m_buttons[static_cast<std::size_t>(nIndex)].strText = lpszText ? lpszText : "";
    // A button without a picture is as wide as its text needs, so the buttons after it may move.
    LayoutButtons();
    Invalidate();
    return TRUE;
}

CString CToolBar::GetButtonText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<std::size_t>(nIndex)].strText : CString();
}

// Places the buttons side by side from the left border. With the default sizes the first button
// covers x from 2 to 25, and a separator after it 25 to 33. A button without a picture whose text
// is 40 wide becomes 48 wide.
void CToolBar::LayoutButtons()
{
    int x = kBorder;
    // Before the window exists there is nothing to measure text with, and text buttons get the
    // standard width until the next layout.
    CClientDC* dc = m_hWnd ? new CClientDC(this) : nullptr;
    for (Button& b : m_buttons) {
        int w = m_sizeButton.cx;
        if (b.nStyle & TBBS_SEPARATOR)
            w = kSeparator;
        else if (!b.image && dc && !b.strText.IsEmpty())
            w = std::max<int>(w, dc->GetTextExtent(b.strText).cx + 8);
        b.rect = RECT{x, kBorder, x + w, kBorder + m_sizeButton.cy};
        x += w;
    }
    delete dc;
}

CSize CToolBar::CalcFixedLayout(BOOL, BOOL)
{
    RECT r;
    GetClientRect(&r);
    // The default button height of 22 gives a bar 26 high, with a border of 2 above and below.
    return CSize(r.right, m_sizeButton.cy + 2 * kBorder);
}

// Gives -1 over the borders and separators. Disabled buttons are found too, so a caller that must
// not act on them checks the style itself.
int CToolBar::ButtonFromPoint(CPoint point) const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (!(m_buttons[i].nStyle & TBBS_SEPARATOR) && PtInRect(&m_buttons[i].rect, point))
            return static_cast<int>(i);
    return -1;
}

void CToolBar::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    dc.SetBkMode(TRANSPARENT);
    // A checked button's face is the classic half-tone of highlight and face.
    CBrush checkedFace;
    {
        const BYTE rows[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
        CBitmap pattern;
        pattern.CreateBitmap(8, 8, 1, 1, rows);
        checkedFace.CreatePatternBrush(&pattern);
    }
    CDC images;
    images.CreateCompatibleDC(&dc);
    CBitmap* oldImage = nullptr;
    RECT clip;
    dc.GetClipBox(&clip);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        RECT overlap;
        // Buttons wholly outside the area to be repainted are skipped.
        if (!IntersectRect(&overlap, &b.rect, &clip))
            continue;
        if (b.nStyle & TBBS_SEPARATOR) {
            // A separator is a groove two pixels wide in the middle of its space, dark on the left
            // and light on the right.
            const int x = (b.rect.left + b.rect.right) / 2;
            dc.Draw3dRect(x - 1, b.rect.top + 2, 2, b.rect.bottom - b.rect.top - 4, GetSysColor(COLOR_BTNSHADOW),
                          GetSysColor(COLOR_BTNHIGHLIGHT));
            continue;
        }
        const bool disabled = (b.nStyle & TBBS_DISABLED) != 0;
        const bool checked = (b.nStyle & (TBBS_CHECKED | TBBS_INDETERMINATE)) != 0;
        const bool down = checked || (b.nStyle & TBBS_PRESSED) != 0;
        // The half-tone is for a checked button at rest; while it is held down or disabled it
        // keeps the plain face.
        if (checked && !(b.nStyle & TBBS_PRESSED) && !disabled) {
            RECT inside = b.rect;
            InflateRect(&inside, -1, -1);
            // A monochrome pattern brush takes its two colours from the device context's text and
            // background colours, so these are set around the fill and put back.
            const COLORREF oldText = dc.SetTextColor(GetSysColor(COLOR_BTNFACE));
            const COLORREF oldBack = dc.SetBkColor(GetSysColor(COLOR_BTNHIGHLIGHT));
            dc.FillRect(&inside, &checkedFace);
            dc.SetTextColor(oldText);
            dc.SetBkColor(oldBack);
        }
        if (down)
            dc.Draw3dRect(&b.rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        else if (static_cast<int>(i) == m_nHot && !disabled)
            dc.Draw3dRect(&b.rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        // The content of a button that is down moves one pixel right and down along with its
        // sunken border.
        const int offset = down ? 1 : 0;
        if (CBitmap* picture = (disabled ? b.disabledImage : b.image).get()) {
            BITMAP size{};
            picture->GetBitmap(&size);
            // Centres the picture: in a button from 2 to 25 a picture 16 wide starts at (2 + 25 -
            // 16) / 2 = 5, or at 6 when the button is down.
            const int x = (b.rect.left + b.rect.right - size.bmWidth) / 2 + offset;
            const int y = (b.rect.top + b.rect.bottom - size.bmHeight) / 2 + offset;
            // Only the first selection returns the bitmap the context started with; later ones
            // return the previous button's picture. The first is kept so that it can be put back
            // after the loop.
            CBitmap* previous = images.SelectObject(picture);
            if (!oldImage)
                oldImage = previous;
            dc.BitBlt(x, y, size.bmWidth, size.bmHeight, &images, 0, 0, SRCCOPY);
            continue;
        }
        dc.SetTextColor(GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        RECT text = b.rect;
        OffsetRect(&text, offset, offset);
        dc.DrawText(b.strText, &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    }
    if (oldImage)
        images.SelectObject(oldImage);
}

void CToolBar::ShowTip(int nIndex)
{
    QWidget* w = WndImpl::Widget(this);
    if (!w || !(m_dwStyle & CBRS_TOOLTIPS))
        return;
    // A negative index, when the mouse is over no button, clears the tip.
    const CString tip = nIndex >= 0 ? TipOf(m_buttons[static_cast<std::size_t>(nIndex)].nID) : CString();
    w->setToolTip(QString::fromStdString(Utf8FromGbk(tip)));
}

void CToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int i = ButtonFromPoint(point);
    // A press beside the buttons or on a disabled one is left to the base class and starts no
    // click.
    if (i < 0 || (m_buttons[static_cast<std::size_t>(i)].nStyle & TBBS_DISABLED)) {
        CControlBar::OnLButtonDown(nFlags, point);
        return;
    }
    m_nPressed = i;
    SetButtonStyle(i, GetButtonStyle(i) | TBBS_PRESSED);
    // With the capture the bar gets the button's release even when the mouse has left it by then,
    // so the pressed state is ended.
    SetCapture();
}

void CToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    // There is no click to finish when the press did not start on an enabled button, or when
    // SetButtons replaced the list in between.
    if (m_nPressed < 0) {
        CControlBar::OnLButtonUp(nFlags, point);
        return;
    }
    const int pressed = m_nPressed;
    // The pressed state is taken back before the command is sent, so the handler finds the bar at
    // rest.
    m_nPressed = -1;
    SetButtonStyle(pressed, GetButtonStyle(pressed) & ~TBBS_PRESSED);
    if (GetCapture() == this)
        ReleaseCapture();
    // Releasing the mouse anywhere but on the pressed button cancels the click.
    if (ButtonFromPoint(point) == pressed) {
        const UINT id = m_buttons[static_cast<std::size_t>(pressed)].nID;
        if (CWnd* owner = GetOwner())
            owner->SendMessage(WM_COMMAND, id, reinterpret_cast<LPARAM>(m_hWnd));
    }
}

void CToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    const int hot = ButtonFromPoint(point);
    // The repaint, tip and prompt are needed only when the mouse passes to another button, not on
    // each move within one.
    if (hot != m_nHot) {
        const int old = m_nHot;
        m_nHot = hot;
        if (old >= 0)
            InvalidateRect(&m_buttons[static_cast<std::size_t>(old)].rect, TRUE);
        if (hot >= 0)
            InvalidateRect(&m_buttons[static_cast<std::size_t>(hot)].rect, TRUE);
        ShowTip(hot);
        // The prompt of the button under the mouse shows in the status bar.
        if ((m_dwStyle & CBRS_FLYBY) && m_pDockSite)
            m_pDockSite->SetMessageText(hot >= 0 ? m_buttons[static_cast<std::size_t>(hot)].nID : AFX_IDS_IDLEMESSAGE);
    }
    CControlBar::OnMouseMove(nFlags, point);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler)
{
    CToolCmdUI state;
    state.m_pOther = this;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].nStyle & TBBS_SEPARATOR)
            continue;
        // One object serves all the buttons in turn: the id names the command to update, the index
        // tells CToolCmdUI which button to change.
        state.m_nID = m_buttons[i].nID;
        state.m_nIndex = static_cast<UINT>(i);
        state.DoUpdate(pTarget, bDisableIfNoHandler);
    }
}

CString CToolBar::SectionName(LPCTSTR lpszProfileName) const
{
    CString section;
    // Profile name "Main" and control id 100 give "Main-Bar100", so bars with different ids keep
    // separate sections.
    section.Format("%s-Bar%d", lpszProfileName ? lpszProfileName : "", GetDlgCtrlID());
    return section;
}

void CToolBar::SaveState(LPCTSTR lpszProfileName)
{
    CProfile& profile = AfxGetProfile();
    const CString section = SectionName(lpszProfileName);
    profile.WriteProfileInt(section, "Visible", (GetStyle() & WS_VISIBLE) ? 1 : 0);
    CString ids;
    // Separators are written as their id 0, which SetButtons turns back into separators: "10,0,11"
    // is a button, a gap and a button.
    for (const Button& b : m_buttons) {
        if (!ids.IsEmpty())
            ids += ",";
        CString one;
        one.Format("%u", b.nID);
        ids += one;
    }
    profile.WriteProfileString(section, "Buttons", ids);
}

BOOL CToolBar::RestoreState(LPCTSTR lpszProfileName)
{
    CProfile& profile = AfxGetProfile();
    const CString section = SectionName(lpszProfileName);
    const CString ids = profile.GetProfileString(section, "Buttons", nullptr);
    // The default of -1 marks a missing entry, as SaveState writes only 0 or 1. When both entries
    // are missing there is nothing to restore and the result is FALSE.
    const UINT visible = profile.GetProfileInt(section, "Visible", -1);
    if (ids.IsEmpty() && visible == static_cast<UINT>(-1))
        return FALSE;
    if (!ids.IsEmpty()) {
        std::vector<UINT> list;
        const char* p = ids.GetString();
        while (*p) {
            char* end = nullptr;
            // For "10,0,11" strtoul stops at each comma and p moves past it. The whole list is
            // read before SetButtons is called, so a malformed one leaves the bar as it was.
            const unsigned long v = std::strtoul(p, &end, 10);
            if (end == p || v > 0xFFFF)
                return FALSE; // not a list this bar wrote
            list.push_back(static_cast<UINT>(v));
            p = *end == ',' ? end + 1 : end;
            if (*end && *end != ',')
                return FALSE;
        }
        SetButtons(list.data(), static_cast<int>(list.size()));
    }
    // A docked bar is shown or hidden through its frame. One without a frame does it itself, with
    // SW_SHOWNA so that it is not activated.
    if (visible != static_cast<UINT>(-1)) {
        if (m_pDockSite)
            m_pDockSite->ShowControlBar(this, visible != 0, FALSE);
        else
            ShowWindow(visible ? SW_SHOWNA : SW_HIDE);
    }
    return TRUE;
}
