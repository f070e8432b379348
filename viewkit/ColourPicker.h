#pragma once
// The colour button of the settings dialogs: it shows the current colour
// and, when clicked, drops down a CColourPaletteWnd with the 40 named
// colours, an optional "Automatic" box and an optional "More Colours..."
// box. It tells its dialog what happens through the WM_COLOUR_ messages
// (wParam the colour, lParam the button's control id).
//
// A dialog makes one either from a template item of kind Custom whose
// factory calls Create, or by subclassing a button of its template with
// SubclassDlgItem; a template button meant for it should carry
// BS_OWNERDRAW, so that the button shows the colour rather than a plain
// push button.

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/Dialog.h"

class CDataExchange;
class CColourPaletteWnd;

// The colour that stands for "automatic": the dialog's default colour.
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

constexpr UINT WM_COLOUR_SELCHANGE = WM_USER + 1001;    // highlighted colour changed while open
constexpr UINT WM_COLOUR_DROPDOWN = WM_USER + 1002;     // the palette opened
constexpr UINT WM_COLOUR_CLOSEUP = WM_USER + 1003;      // the palette closed
constexpr UINT WM_COLOUR_SELENDOK = WM_USER + 1004;     // a colour was accepted
constexpr UINT WM_COLOUR_SELENDCANCEL = WM_USER + 1005; // cancelled; wParam the opening colour

class CColourPicker : public CXTButton {
    DECLARE_DYNCREATE(CColourPicker)
    DECLARE_MESSAGE_MAP()
public:
    CColourPicker();
    // A palette still open closes with the button, telling no one.
    ~CColourPicker() override;

    // Always owner-drawn, whatever button type the style names.
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Takes over the dialog's control of that id, makes it owner-drawn and
    // fixes its size.
    BOOL SubclassDlgItem(UINT nID, CDialog* pParent);

    // The text colour in selection mode 1, else the background colour.
    COLORREF GetColour() const;
    // Sets the colour the selection mode names and repaints at once.
    void SetColour(COLORREF crColour);
    COLORREF GetBkColour() const { return m_crColourBk; }
    void SetBkColour(COLORREF crColourBk);
    COLORREF GetTextColour() const { return m_crColourText; }
    void SetTextColour(COLORREF crColourText);

    // A null or empty text removes that box from the palette.
    void SetDefaultText(LPCTSTR lpszDefaultText);
    void SetCustomText(LPCTSTR lpszCustomText);
    CString GetDefaultText() const { return m_strDefaultText; }
    CString GetCustomText() const { return m_strCustomText; }

    // 1: the picker edits the text colour; anything else the background.
    void SetSelectionMode(int nMode) { m_nSelectionMode = nMode; }
    int GetSelectionMode() const { return m_nSelectionMode; }
    // With tracking the button follows the highlighted colour while the
    // palette is open.
    void SetTrackSelection(BOOL bTrack) { m_bTrackSelection = bTrack; }
    BOOL GetTrackSelection() const { return m_bTrackSelection; }

    // TRUE while the palette is open.
    BOOL IsActive() const { return m_bActive; }
    // Where the drop-down arrow is drawn (client coordinates).
    CRect GetArrowRect() const { return m_ArrowRect; }

    // The click: opens the palette under the button.
    BOOL OnClicked();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;

    // From the palette (lParam 0); passed on to the parent with the id.
    LRESULT OnSelEndOK(WPARAM wParam, LPARAM lParam);
    LRESULT OnSelEndCancel(WPARAM wParam, LPARAM lParam);
    LRESULT OnSelChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnReflectedCommand(WPARAM wParam, LPARAM lParam);

private:
    // The button keeps its place and takes the height of the drop-down
    // arrow box plus the edges, and at least twice its width.
    void SetWindowSize();
    void NotifyParentOf(UINT nMessage, COLORREF crColour);
    void Repaint();

    BOOL m_bActive = FALSE;
    HWND m_hPalette = nullptr; // the open palette's window
    BOOL m_bTrackSelection = FALSE;
    COLORREF m_crColourBk;
    COLORREF m_crColourText;
    int m_nSelectionMode = 2;
    CRect m_ArrowRect;
    CString m_strDefaultText;
    CString m_strCustomText;
};

// Dialog data exchange of a colour through the picker with that id.
void DDX_ColourPicker(CDataExchange* pDX, int nIDC, COLORREF& crColour);
