/*
 * Runs a drop-down grid of named colours, with optional text boxes for a default colour and for
 * one picked in the system colour dialog. The constructor sizes and shows the window, then takes
 * focus and mouse capture; mouse moves and arrow keys go through ChangeSelection, which redraws
 * and sends the parent a preview. A mouse release, Enter, Space or Escape goes to EndSelection,
 * which reports the final or the initial colour and destroys the window, and with it the object.
 * Drawing, hit tests and key moves share one index: a table position, or kDefaultBox or
 * kCustomBox.
 */
#include "viewkit/ColourPaletteWnd.h"

#include <algorithm>

#include "platform/core/SystemMetrics.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/PopupWindow.h"
#include "viewkit/ColourPicker.h"

IMPLEMENT_DYNAMIC(CColourPaletteWnd, CWnd)

namespace {

// A COLORREF holds blue, green and red from high byte to low, the reverse of web notation:
// 0x002AA5 is red A5, green 2A, blue 00, a brown. The name is what the cell's tooltip shows.
struct NamedColour {
    COLORREF crColour;
    const char* szName;
};

// Palette order: index = row x 8 + column.
constexpr NamedColour kColours[CColourPaletteWnd::kColourCount] = {
    {0x000000, "Black"},          {0x002AA5, "Brown"},        {0x404000, "Dark Olive Green"},
    {0x005500, "Dark Green"},     {0x5E0000, "Dark Teal"},    {0x8B0000, "Dark blue"},
    {0x82004B, "Indigo"},         {0x282828, "Dark grey"},    {0x00008B, "Dark red"},
    {0x2068FF, "Orange"},         {0x008B8B, "Dark yellow"},  {0x009300, "Green"},
    {0x8E8E38, "Teal"},           {0xFF0000, "Blue"},         {0xC07B7B, "Blue-grey"},
    {0x666666, "Grey - 40"},      {0x0000FF, "Red"},          {0x5BADFF, "Light orange"},
    {0x32CD32, "Lime"},           {0x71B33C, "Sea green"},    {0xD4FF7F, "Aqua"},
    {0xC09E7D, "Light blue"},     {0x800080, "Violet"},       {0x7F7F7F, "Grey - 50"},
    {0xCBC0FF, "Pink"},           {0x00D7FF, "Gold"},         {0x00FFFF, "Yellow"},
    {0x00FF00, "Bright green"},   {0xD0E040, "Turquoise"},    {0xFFFFC0, "Skyblue"},
    {0x480048, "Plum"},           {0xC0C0C0, "Light grey"},   {0xE1E4FF, "Rose"},
    {0x8CB4D2, "Tan"},            {0xE0FFFF, "Light yellow"}, {0x98FB98, "Pale green "},
    {0xEEEEAF, "Pale turquoise"}, {0x8B8368, "Pale blue"},    {0xFAE6E6, "Lavender"},
    {0xFFFFFF, "White"},
};

// The system colour dialog may offer any colour, not only solid ones.
constexpr DWORD kAnyColour = 0x00000100;

} // namespace

// An index outside the table gives CLR_DEFAULT, which equals no table entry because its top byte
// is set.
COLORREF CColourPaletteWnd::GetTableColour(int nIndex)
{
    return nIndex >= 0 && nIndex < kColourCount ? kColours[nIndex].crColour : CLR_DEFAULT;
}

const char* CColourPaletteWnd::GetTableName(int nIndex)
{
    return nIndex >= 0 && nIndex < kColourCount ? kColours[nIndex].szName : "";
}

// Create the object with new, since PostNcDestroy deletes it. The order of the steps matters: the
// font must exist before SetWindowSize measures text, and the sizes must be known before
// CreateToolTips asks for cell rectangles. With a margin of 2, a box under 11 pixels grows to 11:
// DrawCell takes 3 off each side, which leaves 5 for the colour.
CColourPaletteWnd::CColourPaletteWnd(CPoint point, COLORREF crColour, CColourPicker* pParentWnd,
                                     LPCTSTR lpszDefaultText, LPCTSTR lpszCustomText)
    : m_nMargin(GetSystemMetrics(SM_CXEDGE)), m_strDefaultText(lpszDefaultText ? lpszDefaultText : ""),
      m_strCustomText(lpszCustomText ? lpszCustomText : ""), m_crInitialColour(crColour), m_crColour(crColour),
      m_pParent(pParentWnd)
{
    // Cells too small to show a colour inside their edges grow.
    if (m_nBoxSize - 2 * m_nMargin - 2 < 5)
        m_nBoxSize = 2 * m_nMargin + 7;
    m_Font.CreateFontIndirect(&DialogLogFont());

    // The 100 by 100 size is a placeholder. SetWindowSize reads the top left corner back from the
    // window and works out the rest.
    const CRect rect(point.x, point.y, point.x + 100, point.y + 100);
    if (!CreateEx(0, "ColourPaletteWnd", "", WS_POPUP | WS_VISIBLE, rect, pParentWnd, 0))
        return;
    // A drop-down, not a window of its own: no frame, and the dialog stays
    // the active window while the palette takes the keys.
    MakeBorderlessPopup(this);

    SetWindowSize();
    CreateToolTips();
    FindCellFromColour(crColour);
    SetFocus();
    // Capture also brings in mouse releases outside the window, which is how OnLButtonUp notices a
    // click elsewhere and cancels.
    SetCapture();
}

// Lays the window out from top to bottom. m_WindowRect is in screen coordinates, the two text
// rectangles in client coordinates. The custom box is placed at the height reached so far, so its
// block must come after the grid and the default box have been added.
void CColourPaletteWnd::SetWindowSize()
{
    CSize text(0, 0);
    if (HasDefaultBox() || HasCustomBox()) {
        CClientDC dc(this);
        CFont* pOldFont = dc.SelectObject(&m_Font);
        const CSize d = HasDefaultBox() ? dc.GetTextExtent(m_strDefaultText) : CSize(0, 0);
        const CSize c = HasCustomBox() ? dc.GetTextExtent(m_strCustomText) : CSize(0, 0);
        dc.SelectObject(pOldFont);
        // Both boxes use the larger text size. When both exist, the default block has already made
        // the window wide enough for either text, so the custom block doesn't widen it again and
        // the boxes end up equally wide.
        text.cx = std::max(d.cx, c.cx) + 2 * m_nMargin;
        text.cy = std::max(d.cy, c.cy) + 2 * m_nMargin;
        // Room for the separator line above the custom box.
        text.cy += 2 * m_nMargin + 2;
    }

    m_nNumColumns = kColumns;
    // Rounds up so that a partly filled last row still counts: 40 colours in 8 columns give 47 / 8
    // = 5 rows, 41 would give 6.
    m_nNumRows = (m_nNumColours + kColumns - 1) / kColumns;

    GetWindowRect(&m_WindowRect);
    m_WindowRect.right = m_WindowRect.left + m_nNumColumns * m_nBoxSize + 2 * m_nMargin;
    m_WindowRect.bottom = m_WindowRect.top + m_nNumRows * m_nBoxSize + 2 * m_nMargin;

    if (HasDefaultBox()) {
        if (text.cx > m_WindowRect.Width())
            m_WindowRect.right = m_WindowRect.left + text.cx;
        text.cx = m_WindowRect.Width() - 2 * m_nMargin;
        m_DefaultTextRect = CRect(m_nMargin, m_nMargin, m_nMargin + text.cx, 2 * m_nMargin + text.cy);
        m_WindowRect.bottom += m_DefaultTextRect.Height() + 2 * m_nMargin;
    }
    if (HasCustomBox()) {
        if (text.cx > m_WindowRect.Width())
            m_WindowRect.right = m_WindowRect.left + text.cx;
        text.cx = m_WindowRect.Width() - 2 * m_nMargin;
        const int top = m_WindowRect.Height();
        m_CustomTextRect = CRect(m_nMargin, top, m_nMargin + text.cx, top + m_nMargin + text.cy);
        m_WindowRect.bottom += m_CustomTextRect.Height() + 2 * m_nMargin;
    }

    const int cxScreen = GetSystemMetrics(SM_CXSCREEN);
    const int cyScreen = GetSystemMetrics(SM_CYSCREEN);
    // The left edge is corrected after the right one, so a palette wider than the screen keeps its
    // left side visible.
    if (m_WindowRect.right > cxScreen)
        m_WindowRect.OffsetRect(cxScreen - m_WindowRect.right, 0);
    if (m_WindowRect.left < 0)
        m_WindowRect.OffsetRect(-m_WindowRect.left, 0);
    if (m_WindowRect.bottom > cyScreen) {
        // Open above the button instead of below it.
        CRect parent;
        if (m_pParent && m_pParent->GetSafeHwnd())
            m_pParent->GetWindowRect(&parent);
        // For a palette that opens at the parent's bottom edge, this puts its bottom at the
        // parent's top. With a parent from 700 to 720 and a palette from 720 to 920, the shift is
        // -(20 + 200), giving 500 to 700.
        m_WindowRect.OffsetRect(0, -(parent.Height() + m_WindowRect.Height()));
    }
    MoveWindow(&m_WindowRect, TRUE);
}

void CColourPaletteWnd::CreateToolTips()
{
    if (!m_ToolTip.Create(this))
        return;
    // One tool per cell: tools of one window are told apart by their ids,
    // and a shared id would leave only the last cell with a tip.
    for (int i = 0; i < m_nNumColours; ++i) {
        const CRect rect = GetCellRect(i);
        // Ids start at 1, so cell 0 doesn't get the id 0.
        m_ToolTip.AddTool(this, GetTableName(i), &rect, static_cast<UINT_PTR>(i + 1));
    }
}

// Sets the chosen cell, the one that stands for the colour the palette was opened with; the
// current cell, which follows mouse and keys, is left alone. A colour missing from the table marks
// the custom box if there is one.
void CColourPaletteWnd::FindCellFromColour(COLORREF crColour)
{
    if (crColour == CLR_DEFAULT && HasDefaultBox()) {
        m_nChosenColourSel = kDefaultBox;
        return;
    }
    for (int i = 0; i < m_nNumColours; ++i) {
        if (GetTableColour(i) == crColour) {
            m_nChosenColourSel = i;
            return;
        }
    }
    m_nChosenColourSel = HasCustomBox() ? kCustomBox : kNoCell;
}

// Gives client coordinates, and an empty rectangle for an index that is no cell. With 8 columns, a
// margin of 2 and a box size of 20, cell 9 is row 1, column 1 and starts at 22, 22; a default box
// 25 high moves its top to 49.
CRect CColourPaletteWnd::GetCellRect(int nIndex) const
{
    if (nIndex == kCustomBox)
        return m_CustomTextRect;
    if (nIndex == kDefaultBox)
        return m_DefaultTextRect;
    if (nIndex < 0 || nIndex >= m_nNumColours)
        return CRect();
    const int col = nIndex % kColumns;
    const int row = nIndex / kColumns;
    int top = row * m_nBoxSize + m_nMargin;
    if (HasDefaultBox())
        top += m_DefaultTextRect.Height() + m_nMargin;
    const int left = col * m_nBoxSize + m_nMargin;
    return CRect(left, top, left + m_nBoxSize, top + m_nBoxSize);
}

// Inverse of GetRow and GetColumn. Those return a text box's own id for both row and column, so
// either one is enough here to name the box. Positions past the last colour in a short last row
// give kNoCell.
int CColourPaletteWnd::GetIndex(int row, int col) const
{
    if ((row == kCustomBox || col == kCustomBox) && HasCustomBox())
        return kCustomBox;
    if ((row == kDefaultBox || col == kDefaultBox) && HasDefaultBox())
        return kDefaultBox;
    if (row < 0 || col < 0 || row >= m_nNumRows || col >= m_nNumColumns)
        return kNoCell;
    const int index = row * m_nNumColumns + col;
    return index < m_nNumColours ? index : kNoCell;
}

int CColourPaletteWnd::GetRow(int nIndex) const
{
    if ((nIndex == kCustomBox && HasCustomBox()) || (nIndex == kDefaultBox && HasDefaultBox()))
        return nIndex;
    if (nIndex < 0 || nIndex >= m_nNumColours)
        return kNoCell;
    return nIndex / m_nNumColumns;
}

int CColourPaletteWnd::GetColumn(int nIndex) const
{
    if ((nIndex == kCustomBox && HasCustomBox()) || (nIndex == kDefaultBox && HasDefaultBox()))
        return nIndex;
    if (nIndex < 0 || nIndex >= m_nNumColours)
        return kNoCell;
    return nIndex % m_nNumColumns;
}

// Moves the current cell and previews its colour in the parent. An index that is neither a cell
// nor a box still clears the old highlight, but sends nothing and leaves m_crColour as it was.
void CColourPaletteWnd::ChangeSelection(int nIndex)
{
    if (nIndex > m_nNumColours)
        nIndex = kCustomBox;
    const int nOld = m_nCurrentSel;
    // Must be set before the redraw, because DrawCell compares against it: the old cell then loses
    // its raised edge and the new one gains it. The inner block releases the device context before
    // the parent's handler runs.
    m_nCurrentSel = nIndex;
    {
        CClientDC dc(this);
        if ((nOld >= 0 && nOld < m_nNumColours) || nOld == kCustomBox || nOld == kDefaultBox)
            DrawCell(&dc, nOld);
        if ((nIndex >= 0 && nIndex < m_nNumColours) || nIndex == kCustomBox || nIndex == kDefaultBox)
            DrawCell(&dc, nIndex);
    }

    COLORREF crNotify;
    if (nIndex == kCustomBox) {
        // No custom colour is known until the dialog has been answered, so the preview goes back
        // to the initial colour and m_crColour stays unchanged.
        crNotify = m_crInitialColour;
    } else if (nIndex == kDefaultBox) {
        m_crColour = crNotify = CLR_DEFAULT;
    } else if (nIndex >= 0 && nIndex < m_nNumColours) {
        m_crColour = crNotify = GetTableColour(nIndex);
    } else {
        return;
    }
    if (m_pParent && m_pParent->GetSafeHwnd())
        m_pParent->SendMessage(WM_COLOUR_SELCHANGE, static_cast<WPARAM>(crNotify), 0);
}

LRESULT CColourPaletteWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    POINT cursor{};
    GetCursorPos(&cursor);
    const MSG msg{m_hWnd, message, wParam, lParam, 0, cursor};
    // The tooltip gets each message before it is handled. Handling may end in EndSelection and
    // delete this object, so no member may be touched after the base call.
    m_ToolTip.RelayEvent(&msg);
    return CWnd::WindowProc(message, wParam, lParam);
}

void CColourPaletteWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    point.x -= m_nMargin;
    point.y -= m_nMargin;
    if (HasCustomBox() && m_CustomTextRect.PtInRect(point)) {
        if (m_nCurrentSel != kCustomBox)
            ChangeSelection(kCustomBox);
    } else if (HasDefaultBox() && m_DefaultTextRect.PtInRect(point)) {
        if (m_nCurrentSel != kDefaultBox)
            ChangeSelection(kDefaultBox);
    } else {
        if (HasDefaultBox())
            point.y -= m_DefaultTextRect.Height();
        // The margins around the grid are no cell (division alone would
        // round small negative offsets into the first row and column).
        const int nIndex =
            (point.x < 0 || point.y < 0) ? kNoCell : GetIndex(point.y / m_nBoxSize, point.x / m_nBoxSize);
        // A move onto a margin keeps the last current cell. Comparing with m_nCurrentSel avoids a
        // redraw and a parent message for every pixel moved within one cell.
        if (nIndex >= 0 && nIndex != m_nCurrentSel)
            ChangeSelection(nIndex);
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CColourPaletteWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    POINT screen = point;
    ClientToScreen(&screen);
    // m_WindowRect is in screen coordinates, hence the conversion. This call comes last because it
    // destroys the object.
    EndSelection(m_WindowRect.PtInRect(screen) ? WM_COLOUR_SELENDOK : WM_COLOUR_SELENDCANCEL);
}

// Arrow keys walk a ring: default box, grid, custom box and back to the default box, leaving out
// boxes that don't exist. Without boxes, the last cell and cell 0 adjoin.
void CColourPaletteWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    int row = GetRow(m_nCurrentSel);
    int col = GetColumn(m_nCurrentSel);
    const int nLast = m_nNumColours - 1;
    // The box or cell that keys fall back on when they leave the grid.
    const auto outOfGrid = [this]() { return HasCustomBox() ? kCustomBox : HasDefaultBox() ? kDefaultBox : 0; };
    const auto beforeGrid = [this, nLast]() {
        return HasDefaultBox() ? kDefaultBox : HasCustomBox() ? kCustomBox : nLast;
    };

    switch (nChar) {
    case VK_DOWN: {
        int next;
        if (row == kDefaultBox)
            next = 0;
        else if (row == kCustomBox)
            next = HasDefaultBox() ? kDefaultBox : 0;
        else {
            // From cell 35 of 40, row 4 and column 3, row 5 doesn't exist, so Down leaves the grid
            // through outOfGrid.
            next = GetIndex(row + 1, col);
            if (next < 0)
                next = outOfGrid();
        }
        ChangeSelection(next);
        return;
    }
    case VK_UP: {
        int next;
        if (row == kDefaultBox)
            next = HasCustomBox() ? kCustomBox : nLast;
        else if (row == kCustomBox)
            next = nLast;
        else if (row > 0)
            next = GetIndex(row - 1, col);
        else
            next = beforeGrid();
        ChangeSelection(next);
        return;
    }
    case VK_RIGHT: {
        int next;
        if (row == kDefaultBox)
            next = 0;
        else if (row == kCustomBox)
            next = HasDefaultBox() ? kDefaultBox : 0;
        else {
            // Right runs on into the next row: from cell 7 it goes to row 1, column 0, which is
            // cell 8. From cell 39 there is no next row and outOfGrid decides.
            next = col < m_nNumColumns - 1 ? GetIndex(row, col + 1) : GetIndex(row + 1, 0);
            if (next < 0)
                next = outOfGrid();
        }
        ChangeSelection(next);
        return;
    }
    case VK_LEFT: {
        int next;
        if (row == kDefaultBox)
            next = HasCustomBox() ? kCustomBox : nLast;
        else if (row == kCustomBox)
            next = nLast;
        else if (col > 0)
            next = GetIndex(row, col - 1);
        else if (row > 0)
            next = GetIndex(row - 1, m_nNumColumns - 1);
        else
            next = beforeGrid();
        ChangeSelection(next);
        return;
    }
    case VK_ESCAPE:
        m_crColour = m_crInitialColour;
        // EndSelection deletes this object, so this case and the next return at once and don't
        // reach the base call below the switch.
        EndSelection(WM_COLOUR_SELENDCANCEL);
        return;
    case VK_RETURN:
    case VK_SPACE:
        EndSelection(WM_COLOUR_SELENDOK);
        return;
    default:
        break;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CColourPaletteWnd::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    // ReleaseCapture would also take the capture from another window of this thread, so ownership
    // is checked first.
    if (GetCapture() == this)
        ReleaseCapture();
}

// Reports the result to the parent and destroys the palette. The object is gone on return, so
// callers must not use it afterwards. m_bEnding is not cleared here, as each first call ends in
// DestroyWindow.
void CColourPaletteWnd::EndSelection(UINT nMessage)
{
    // The colour dialog below runs its own loop: a second end must not
    // start while the first is still asking.
    if (m_bEnding)
        return;
    m_bEnding = TRUE;
    // Released before the colour dialog opens; otherwise the palette would go on receiving the
    // mouse input meant for the dialog.
    ReleaseCapture();
    if (nMessage == WM_COLOUR_SELENDOK && m_nCurrentSel == kCustomBox) {
        CColorDialog dlg(m_crInitialColour, CC_FULLOPEN | CC_RGBINIT | kAnyColour, this);
        if (dlg.DoModal() == IDOK)
            m_crColour = dlg.GetColor();
        else
            nMessage = WM_COLOUR_SELENDCANCEL;
    }
    // Previews may have changed the parent's colour, so a cancel, including one from the colour
    // dialog, sends the initial colour back with the message.
    if (nMessage == WM_COLOUR_SELENDCANCEL)
        m_crColour = m_crInitialColour;
    if (m_pParent && m_pParent->GetSafeHwnd())
        m_pParent->SendMessage(nMessage, static_cast<WPARAM>(m_crColour), 0);
    DestroyWindow();
}

// Runs after the window's last message, so nothing can reach the object through its handle any
// more. The palette owns itself: a creator must neither delete it nor keep using its pointer once
// an end message has arrived.
void CColourPaletteWnd::PostNcDestroy()
{
    delete this;
}

// The background goes first and the raised border last, so that no cell or text box fill covers
// the border.
void CColourPaletteWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_3DFACE));
    if (HasDefaultBox())
        DrawCell(&dc, kDefaultBox);
    for (int i = 0; i < m_nNumColours; ++i)
        DrawCell(&dc, i);
    if (HasCustomBox())
        DrawCell(&dc, kCustomBox);
    dc.DrawEdge(&client, EDGE_RAISED, BF_RECT);
}

// Draws one text box as a flat button. The current box, under mouse or keys, gets a raised edge;
// the chosen one, standing for the initial colour, gets a sunken edge and a lighter face while it
// isn't current.
void CColourPaletteWnd::DrawTextBox(CDC* pDC, int nIndex)
{
    CRect rect = nIndex == kCustomBox ? m_CustomTextRect : m_DefaultTextRect;
    pDC->FillSolidRect(&rect, GetSysColor(COLOR_3DFACE));
    if (nIndex == kCustomBox) {
        // A two-line separator above the button part.
        CRect client;
        GetClientRect(&client);
        const int x0 = 2 * m_nMargin;
        const int x1 = client.Width() - 2 * m_nMargin;
        pDC->FillSolidRect(x0, rect.top, x1 - x0, 1, GetSysColor(COLOR_3DSHADOW));
        pDC->FillSolidRect(x0, rect.top + 1, x1 - x0, 1, GetSysColor(COLOR_3DHILIGHT));
        // Moves the button part below the separator, so that face, frame, edges and centred text
        // all leave the two lines alone.
        rect.top += 2 * m_nMargin;
    }
    const BOOL bChosen = m_nChosenColourSel == nIndex;
    const BOOL bCurrent = m_nCurrentSel == nIndex;
    CRect face = rect;
    face.DeflateRect(1, 1);
    pDC->FillSolidRect(&face, GetSysColor(bChosen && !bCurrent ? COLOR_3DLIGHT : COLOR_3DFACE));
    CRect frame = rect;
    frame.DeflateRect(2 * m_nMargin, 2 * m_nMargin);
    CBrush shadow(GetSysColor(COLOR_3DSHADOW));
    pDC->FrameRect(&frame, &shadow);
    if (bCurrent)
        pDC->DrawEdge(&rect, BDR_RAISEDINNER, BF_RECT);
    if (bChosen)
        pDC->DrawEdge(&rect, BDR_SUNKENOUTER, BF_RECT);

    CFont* pOldFont = pDC->SelectObject(&m_Font);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF crOldText = pDC->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    pDC->DrawText(nIndex == kCustomBox ? m_strCustomText : m_strDefaultText, &rect,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(crOldText);
    pDC->SetBkMode(nOldMode);
    pDC->SelectObject(pOldFont);
}

// Repaints the whole cell, background included, so ChangeSelection can call it alone to remove an
// old edge. Indexes that are no cell or existing box draw nothing.
void CColourPaletteWnd::DrawCell(CDC* pDC, int nIndex)
{
    if ((nIndex == kCustomBox && HasCustomBox()) || (nIndex == kDefaultBox && HasDefaultBox())) {
        DrawTextBox(pDC, nIndex);
        return;
    }
    if (nIndex < 0 || nIndex >= m_nNumColours)
        return;
    CRect rect = GetCellRect(nIndex);
    const BOOL bChosen = m_nChosenColourSel == nIndex;
    const BOOL bCurrent = m_nCurrentSel == nIndex;
    pDC->FillSolidRect(&rect, GetSysColor(bChosen && !bCurrent ? COLOR_HIGHLIGHT : COLOR_3DFACE));
    if (bCurrent)
        pDC->DrawEdge(&rect, BDR_RAISEDINNER, BF_RECT);
    // Drawn after the raised edge on the same rectangle, so a cell that is both current and chosen
    // ends up looking sunken.
    if (bChosen)
        pDC->DrawEdge(&rect, BDR_SUNKENOUTER, BF_RECT);

    CBrush brush(GetTableColour(nIndex));
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    CPen* pOldPen = pDC->SelectObject(&pen);
    // Leaves the edges and the highlight visible around the swatch. In an 11 pixel box with a
    // margin of 2, the swatch is 5 pixels wide: a one-pixel outline around 3 pixels of colour.
    rect.DeflateRect(m_nMargin + 1, m_nMargin + 1);
    pDC->Rectangle(&rect);
    // The old pen and brush must be back in the device context before the local ones are
    // destroyed, as GDI objects must not be deleted while selected.
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}
