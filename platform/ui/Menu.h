#pragma once
// Menus as trees of items with command ids and texts (GBK, '&' marking the
// mnemonic, '\t' before the shortcut text). A menu bar shows the top level;
// pop-ups and context menus show a sub-menu.

#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CWnd;
class CCmdTarget;

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_RETURNCMD = 0x0100;

class CMenu {
public:
    struct Item {
        UINT nID = 0;
        UINT nFlags = MF_STRING;
        CString strText;
        std::unique_ptr<CMenu> pSubMenu;
    };

    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL CreateMenu() { return TRUE; }
    BOOL CreatePopupMenu() { return TRUE; }
    // Replaces the contents with the registered menu of that id.
    BOOL LoadMenu(UINT nIDResource);
    void DestroyMenu() { m_items.clear(); }

    // MF_POPUP: the sub-menu passed is moved into this menu.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL AppendPopup(std::unique_ptr<CMenu> pSubMenu, LPCTSTR lpszText);
    // Inserts a command or separator before the position (MF_BYPOSITION
    // only; a position past the end appends).
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);

    UINT GetMenuItemCount() const { return static_cast<UINT>(m_items.size()); }
    UINT GetMenuItemID(int nPos) const; // 0xFFFFFFFF for a pop-up, 0 for a separator
    CMenu* GetSubMenu(int nPos) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const; // 0xFFFFFFFF when absent
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    // The item with that command anywhere in the tree, or null.
    Item* FindItem(UINT nID);
    const Item* FindItem(UINT nID) const;
    const std::vector<Item>& Items() const { return m_items; }
    // The item at the position of this menu, or null.
    Item* GetItem(UINT nPos);

    // Brings every item of this menu up to date through the command
    // target's update handlers (items without a handler anywhere are
    // disabled when bDisableIfNoHandler). A handler may insert or delete
    // items of the menu; it leaves in m_nIndex the position of the last
    // item it took care of.
    void UpdateItems(CCmdTarget* pTarget, BOOL bDisableIfNoHandler = TRUE);

    // Shows the menu as a context menu at the screen point; the chosen
    // command goes to pWnd as WM_COMMAND (or is returned with
    // TPM_RETURNCMD). Shown menus are recorded for tests (see below).
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

private:
    Item* ItemAt(UINT nPosition, UINT nFlags);
    std::vector<Item> m_items;
};

// How TrackPopupMenu shows a menu. The default runs the toolkit's menu;
// tests install one that records the menu and answers with a command (0:
// nothing chosen). Returns the previous one.
using TrackPopupHandler = UINT (*)(const CMenu& menu, POINT ptScreen, CWnd* pWnd);
TrackPopupHandler SetTrackPopupHandler(TrackPopupHandler handler);
