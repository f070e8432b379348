#pragma once
// A tool bar: a row of command buttons made from a list of command ids (0
// for a separator). A click sends WM_COMMAND to the bar's owner frame; the
// idle update pass enables, disables and checks the buttons through the
// update handlers (a checked button shows pressed). A button shows the
// picture of its command (ResourceImages.h, ImageKind::ToolButton; the
// desktop's themed icon for the standard commands), grey and embossed while
// disabled, with its tip (the part of the command's string after '\n') as
// tool tip when the bar has CBRS_TOOLTIPS; a button without a picture shows
// its tip text instead. Buttons are drawn in the system colours, flat until
// the mouse is over them. The bar's visibility and buttons can be saved in
// and restored from the profile.

#include <memory>
#include <vector>

#include "platform/ui/ControlBar.h"
#include "platform/ui/Gdi.h"

constexpr UINT TBBS_BUTTON = 0x0000;
constexpr UINT TBBS_SEPARATOR = 0x0001;
constexpr UINT TBBS_CHECKBOX = 0x0002;
constexpr UINT TBBS_CHECKED = 0x0100;
constexpr UINT TBBS_INDETERMINATE = 0x0200;
constexpr UINT TBBS_DISABLED = 0x0400;
constexpr UINT TBBS_PRESSED = 0x0800;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD TBSTYLE_LIST = 0x1000;

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar() = default;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                  RECT rcBorders = RECT{0, 0, 0, 0}, UINT nID = AFX_IDW_TOOLBAR);
    // The buttons of the registered bar, sized for its pictures.
    BOOL LoadToolBar(UINT nIDResource);
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    // TRUE when the button shows a picture rather than its text.
    BOOL HasButtonImage(int nIndex) const;

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    BOOL SetButtonText(int nIndex, LPCTSTR lpszText);
    CString GetButtonText(int nIndex) const;

    // Section "<lpszProfileName>-Bar<id>" of the application's profile:
    // "Visible" and "Buttons" (the command ids, separated by commas).
    void SaveState(LPCTSTR lpszProfileName);
    BOOL RestoreState(LPCTSTR lpszProfileName);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) override;
    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;

private:
    struct Button {
        UINT nID;
        UINT nStyle;
        CString strText;
        RECT rect;
        // The picture on the button face, and grey for a disabled button;
        // made once, when the buttons are set or resized.
        std::shared_ptr<CBitmap> image;
        std::shared_ptr<CBitmap> disabledImage;
    };
    void MakeImages();
    void LayoutButtons();
    void ShowTip(int nIndex);
    int ButtonFromPoint(CPoint point) const;
    CString SectionName(LPCTSTR lpszProfileName) const;

    std::vector<Button> m_buttons;
    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
    int m_nPressed = -1;
    int m_nHot = -1;
};
