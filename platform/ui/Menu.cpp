/*
 * Holds menus as trees of items, brings their state up to date and shows them as context menus.
 * TrackPopupMenu first runs UpdateItems, which sends each command item through the target's update
 * handlers by way of a CMenuItemCmdUI that writes the result into the item's flags and text. It
 * then passes the tree to the installed handler, by default one that copies it into a QMenu, and
 * posts or returns the chosen command. Command id 0 means that nothing was chosen, so it cannot
 * serve as a real command.
 */
#include "platform/ui/Menu.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

#include "platform/core/TextCodec.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Wnd.h"

namespace {

// A menu item's state as the update pass leaves it. The item is found by
// its position each time, since an update handler may insert or remove
// items around it (the recent-file list does).
class CMenuItemCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        // Enabling clears both the grayed and the disabled bit, while disabling sets only the
        // grayed one; readers must test both.
        if (CMenu::Item* item = Item())
            item->nFlags = bOn ? (item->nFlags & ~(MF_GRAYED | MF_DISABLED)) : (item->nFlags | MF_GRAYED);
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override
    {
        if (CMenu::Item* item = Item())
            item->nFlags = nCheck ? (item->nFlags | MF_CHECKED) : (item->nFlags & ~MF_CHECKED);
    }
    void SetText(LPCTSTR lpszText) override
    {
        if (CMenu::Item* item = Item())
            item->strText = lpszText ? lpszText : "";
    }

private:
    CMenu::Item* Item() const
    {
        CMenu::Item* item = m_pMenu ? m_pMenu->GetItem(m_nIndex) : nullptr;
        // When a handler has shifted the items, the position may hold another command. The id
        // check then yields null and the change is dropped rather than applied to the wrong item.
        return item && item->nID == m_nID ? item : nullptr;
    }
};

// Qt shows '&' as the mnemonic too; the tab before the shortcut becomes
// the shortcut column.
QString MenuText(const CString& gbk) { return QString::fromStdString(Utf8FromGbk(gbk)); }

// Copies the tree recursively. All levels share one chosen variable by reference, so it must
// outlive the QMenu's use.
void Fill(QMenu& qmenu, const CMenu& menu, UINT& chosen)
{
    for (const CMenu::Item& item : menu.Items()) {
        if (item.nFlags & MF_SEPARATOR) {
            qmenu.addSeparator();
        } else if (item.pSubMenu) {
            QMenu* sub = qmenu.addMenu(MenuText(item.strText));
            Fill(*sub, *item.pSubMenu, chosen);
        } else {
            QAction* action = qmenu.addAction(MenuText(item.strText));
            action->setEnabled((item.nFlags & (MF_GRAYED | MF_DISABLED)) == 0);
            // Comes before setChecked, since only a checkable action can be checked in Qt.
            action->setCheckable((item.nFlags & MF_CHECKED) != 0);
            action->setChecked((item.nFlags & MF_CHECKED) != 0);
            // Copied into the lambda by value, because the loop's item reference ends with each
            // pass.
            const UINT id = item.nID;
            QObject::connect(action, &QAction::triggered, [&chosen, id] { chosen = id; });
        }
    }
}

UINT RunToolkitMenu(const CMenu& menu, POINT pt, CWnd*)
{
    // A QMenu is a widget and cannot be built without a QApplication.
    EnsureGuiApplication();
    QMenu qmenu;
    UINT chosen = 0;
    Fill(qmenu, menu, chosen);
    // Blocks until the menu closes; chosen stays 0 when it is dismissed.
    qmenu.exec(QPoint(pt.x, pt.y));
    return chosen;
}

TrackPopupHandler& Handler()
{
    static TrackPopupHandler handler = &RunToolkitMenu;
    return handler;
}

} // namespace

TrackPopupHandler SetTrackPopupHandler(TrackPopupHandler handler)
{
    TrackPopupHandler old = Handler();
    // Null reinstates the toolkit's menu, so the stored handler is never null and is called
    // without a check.
    Handler() = handler ? handler : &RunToolkitMenu;
    return old;
}

BOOL CMenu::LoadMenu(UINT nIDResource) { return AfxLoadMenu(nIDResource, *this); }

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    Item item;
    // The popup bit is not stored; a non-null pSubMenu is what marks a pop-up from here on.
    item.nFlags = nFlags & ~MF_POPUP;
    item.nID = (nFlags & MF_SEPARATOR) ? 0 : static_cast<UINT>(nIDNewItem);
    item.strText = lpszNewItem ? lpszNewItem : "";
    if (nFlags & MF_POPUP) {
        // The sub-menu's contents move into this menu.
        auto* source = reinterpret_cast<CMenu*>(nIDNewItem);
        item.pSubMenu = std::make_unique<CMenu>();
        // Only the items move. The caller still owns the source menu object, which is left without
        // them.
        if (source)
            item.pSubMenu->m_items = std::move(source->m_items);
        item.nID = 0;
    }
    m_items.push_back(std::move(item));
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    if (!(nFlags & MF_BYPOSITION) || (nFlags & MF_POPUP))
        return FALSE;
    Item item;
    item.nFlags = nFlags & ~MF_BYPOSITION;
    item.nID = (nFlags & MF_SEPARATOR) ? 0 : static_cast<UINT>(nIDNewItem);
    item.strText = lpszNewItem ? lpszNewItem : "";
    // Clamped to the end: position 9 in a menu of three items inserts at 3.
    const std::size_t at = std::min<std::size_t>(nPosition, m_items.size());
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return TRUE;
}

// The pointer is good only until items are inserted or removed, as the vector may move them.
CMenu::Item* CMenu::GetItem(UINT nPos) { return nPos < m_items.size() ? &m_items[nPos] : nullptr; }

BOOL CMenu::AppendPopup(std::unique_ptr<CMenu> pSubMenu, LPCTSTR lpszText)
{
    Item item;
    item.strText = lpszText ? lpszText : "";
    // A null sub-menu becomes an empty one, so that the item still counts as a pop-up.
    item.pSubMenu = pSubMenu ? std::move(pSubMenu) : std::make_unique<CMenu>();
    m_items.push_back(std::move(item));
    return TRUE;
}

CMenu::Item* CMenu::ItemAt(UINT nPosition, UINT nFlags)
{
    // The flag decides how the number is read: as a position in this menu alone, or as a command
    // id anywhere in the tree.
    if (nFlags & MF_BYPOSITION)
        return nPosition < m_items.size() ? &m_items[nPosition] : nullptr;
    return FindItem(nPosition);
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    if (nFlags & MF_BYPOSITION) {
        if (nPosition >= m_items.size())
            return FALSE;
        m_items.erase(m_items.begin() + nPosition);
        return TRUE;
    }
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        // Deletes the first matching command in depth-first order. Pop-ups and separators are
        // skipped because their id is not a command.
        if (!it->pSubMenu && !(it->nFlags & MF_SEPARATOR) && it->nID == nPosition) {
            m_items.erase(it);
            return TRUE;
        }
        if (it->pSubMenu && it->pSubMenu->DeleteMenu(nPosition, nFlags))
            return TRUE;
    }
    return FALSE;
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    if (nPos < 0 || nPos >= static_cast<int>(m_items.size()))
        return 0xFFFFFFFF;
    const Item& item = m_items[static_cast<std::size_t>(nPos)];
    return item.pSubMenu ? 0xFFFFFFFF : item.nID;
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    if (nPos < 0 || nPos >= static_cast<int>(m_items.size()))
        return nullptr;
    return m_items[static_cast<std::size_t>(nPos)].pSubMenu.get();
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    const Item* item = (nFlags & MF_BYPOSITION) ? (nIDItem < m_items.size() ? &m_items[nIDItem] : nullptr)
                                                : FindItem(nIDItem);
    // A missing item clears the caller's string and gives length 0, the same answer as an item
    // without text.
    rString = item ? item->strText : CString();
    return rString.GetLength();
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    const Item* item = (nFlags & MF_BYPOSITION) ? (nID < m_items.size() ? &m_items[nID] : nullptr) : FindItem(nID);
    return item ? item->nFlags : 0xFFFFFFFF;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    Item* item = ItemAt(nIDEnableItem, nEnable);
    if (!item)
        return 0xFFFFFFFF;
    const UINT old = item->nFlags & (MF_GRAYED | MF_DISABLED);
    // Both state bits are replaced together, so MF_ENABLED, being 0, clears them. Graying a
    // checked item turns 0x0008 into 0x0009 and returns the old state 0.
    item->nFlags = (item->nFlags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    Item* item = ItemAt(nIDCheckItem, nCheck);
    if (!item)
        return 0xFFFFFFFF;
    // Returns the earlier check bit: MF_CHECKED (0x0008) or 0, as opposed to 0xFFFFFFFF for a
    // missing item.
    const UINT old = item->nFlags & MF_CHECKED;
    item->nFlags = (item->nFlags & ~MF_CHECKED) | (nCheck & MF_CHECKED);
    return old;
}

CMenu::Item* CMenu::FindItem(UINT nID)
{
    // Casting const away is sound because this overload is called on a non-const menu.
    return const_cast<Item*>(static_cast<const CMenu*>(this)->FindItem(nID));
}

const CMenu::Item* CMenu::FindItem(UINT nID) const
{
    for (const Item& item : m_items) {
        if (item.pSubMenu) {
            // Pop-ups are searched where they stand, so the first match in display order wins when
            // an id occurs twice.
            if (const Item* found = item.pSubMenu->FindItem(nID))
                return found;
        } else if (!(item.nFlags & MF_SEPARATOR) && item.nID == nID) {
            return &item;
        }
    }
    return nullptr;
}

void CMenu::UpdateItems(CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    // A handler may change the menu: the walk goes on after the position it
    // leaves in m_nIndex, and the item count is read afresh every step.
    for (UINT index = 0; index < m_items.size(); ++index) {
        Item& item = m_items[index];
        if (item.pSubMenu) {
            item.pSubMenu->UpdateItems(pTarget, bDisableIfNoHandler);
        } else if (!(item.nFlags & MF_SEPARATOR) && item.nID != 0) {
            CMenuItemCmdUI ui;
            ui.m_nID = item.nID;
            ui.m_nIndex = index;
            ui.m_pMenu = this;
            // The handler may insert or erase items and so invalidate the item reference, which
            // must not be used after this call.
            ui.DoUpdate(pTarget, bDisableIfNoHandler);
            // If the handler for position 3 puts two items after it and leaves 5 here, the walk
            // continues at 6 and does not visit the new items.
            index = ui.m_nIndex;
        }
    }
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT)
{
    // Without a window there is no target to ask, and the items are shown with the flags they
    // already have.
    if (pWnd)
        UpdateItems(pWnd, TRUE);
    const UINT chosen = Handler()(*this, POINT{x, y}, pWnd);
    if (nFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    // Posted rather than sent, so the command runs from the message queue after this call has
    // returned.
    if (chosen && pWnd)
        pWnd->PostMessage(WM_COMMAND, chosen, 0);
    return TRUE;
}
