#pragma once
// The tree control and the image lists its items take their pictures from.
// The tree tells its parent what the user does with WM_NOTIFY; a dialog
// binds handlers with ON_NOTIFY (Dialog.h). The expanding notification
// may veto the user's expand or collapse by setting a non-zero result.

#include <vector>

#include "platform/core/String.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Wnd.h"

constexpr UINT WM_NOTIFY = 0x004E;

struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

// Notification codes of trees and of all controls.
constexpr UINT NM_CLICK = static_cast<UINT>(-2);
constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
constexpr UINT NM_RCLICK = static_cast<UINT>(-5);
constexpr UINT TVN_SELCHANGING = static_cast<UINT>(-401);
constexpr UINT TVN_SELCHANGED = static_cast<UINT>(-402);
constexpr UINT TVN_ITEMEXPANDING = static_cast<UINT>(-405);
constexpr UINT TVN_ITEMEXPANDED = static_cast<UINT>(-406);

constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVE_TOGGLE = 0x0003;
constexpr UINT TVC_UNKNOWN = 0x0000;
constexpr UINT TVC_BYMOUSE = 0x0001;
constexpr UINT TVC_BYKEYBOARD = 0x0002;
constexpr int TVSIL_NORMAL = 0;

constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;

struct TreeNode;
using HTREEITEM = TreeNode*;
// Special places of InsertItem.
HTREEITEM TreeRootPlace();
HTREEITEM TreeFirstPlace();
HTREEITEM TreeLastPlace();
#define TVI_ROOT (TreeRootPlace())
#define TVI_FIRST (TreeFirstPlace())
#define TVI_LAST (TreeLastPlace())

struct TVITEM {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPARAM lParam;
};

struct NMTREEVIEW {
    NMHDR hdr;
    UINT action;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
};

// Pictures of equal size cut from bitmaps added left to right.
class CImageList {
public:
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // Adds every picture of the bitmap; pixels of crMask become transparent.
    // Returns the index of the first, or -1.
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    CSize GetImageSize() const { return CSize(m_cx, m_cy); }
    // The colour of one pixel of a picture (for checks); 0xFFFFFFFF where
    // the picture is transparent or has no such pixel.
    COLORREF GetPixel(int nImage, int x, int y) const;
    // One picture as ARGB pixels, row by row.
    const std::vector<unsigned>& GetImageBits(int nImage) const { return m_images[static_cast<std::size_t>(nImage)]; }

private:
    int m_cx = 0;
    int m_cy = 0;
    std::vector<std::vector<unsigned>> m_images; // ARGB, row by row
};

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl();
    ~CTreeCtrl() override;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    CImageList* SetImageList(CImageList* pImageList, int nImageListType = TVSIL_NORMAL);
    CImageList* GetImageList(int nImageListType = TVSIL_NORMAL) const { return m_pImages; }

    HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();
    UINT GetCount() const;

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    BOOL ItemHasChildren(HTREEITEM hItem) const;

    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);

    HTREEITEM GetSelectedItem() const { return m_selected; }
    // By code: TVN_SELCHANGING (which may refuse) and TVN_SELCHANGED with
    // TVC_UNKNOWN, as the window system sends them.
    BOOL SelectItem(HTREEITEM hItem);
    // By code: no notification.
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    BOOL IsExpanded(HTREEITEM hItem) const;

    // What the user does: a click on an item, a click on its button.
    void ClickItem(HTREEITEM hItem);
    void ToggleItem(HTREEITEM hItem);

private:
    friend struct TreeAccess;
    BOOL IsValid(HTREEITEM hItem) const;
    BOOL Select(HTREEITEM hItem, UINT action);
    BOOL UserExpand(HTREEITEM hItem, UINT nCode);
    LRESULT Notify(UINT code, UINT action, HTREEITEM hOld, HTREEITEM hNew);
    void Show(HTREEITEM hItem);
    void Forget(TreeNode* node);

    TreeNode* m_root;
    HTREEITEM m_selected = nullptr;
    CImageList* m_pImages = nullptr;
};

// Tool tips: one tool per rectangle of a window; the tip of the tool under
// the mouse shows while it rests there.
class CToolTipCtrl {
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool);
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool);
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    void Activate(BOOL bActivate) { m_bActive = bActivate; }
    int GetToolCount() const { return static_cast<int>(m_tools.size()); }
    // The text of the tool under the point (client coordinates of pWnd);
    // empty when there is none.
    CString HitTest(CWnd* pWnd, CPoint point) const;
    // Mouse messages of the tools' windows: a move shows the tip of the
    // tool under the mouse, a press hides it.
    void RelayEvent(const MSG* pMsg);
    // The text now shown (empty when nothing is).
    CString GetShownText() const { return m_shown; }

private:
    struct Tool {
        CWnd* wnd;
        UINT_PTR id;
        CRect rect;
        CString text;
    };
    std::vector<Tool> m_tools;
    BOOL m_bActive = TRUE;
    CString m_shown;
};
