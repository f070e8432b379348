/*
 * Keeps a tree of nodes as the control's own model and mirrors it in a QTreeWidget; a picture list
 * and a tool tip helper stand beside it. An item handle is the address of a node, checked against
 * the set of live nodes held by the root. Changes by the program go to the model and are copied to
 * the widget with its signals blocked, so they are not mistaken for the user's. User actions
 * arrive through those signals, are put to the parent as WM_NOTIFY messages it may refuse, and the
 * widget is then made to agree with the model.
 */
#include "platform/ui/TreeCtrl.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolTip>
#include <QTreeWidget>

#include <algorithm>
#include <unordered_set>

#include "platform/core/TextCodec.h"
#include "platform/ui/GdiPrivate.h"
#include "platform/ui/WndPrivate.h"

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

struct TreeNode {
    CString text;
    DWORD_PTR data = 0;
    int image = 0;
    int selectedImage = 0;
    TreeNode* parent = nullptr;
    // In display order and owned by this node; Forget deletes them with it.
    std::vector<TreeNode*> children;
    // The model's state, which decides; the widget's may differ for a moment after a user's click.
    bool expanded = false;
    // Null for the root and for a node inserted while the control had no widget.
    QTreeWidgetItem* item = nullptr;
    // The root alone: every live node of the tree.
    std::unordered_set<TreeNode*> all;
};

namespace {

QString ToQt(const CString& gbk) { return QString::fromStdString(Utf8FromGbk(gbk)); }

// Nodes of which only the addresses matter: they stand for the places root, first and last. They
// are never put in the set of live nodes, so IsValid rejects them.
TreeNode& Sentinel(int which)
{
    static TreeNode places[3];
    return places[which];
}

// The item data role under which each widget item keeps the address of its node as an integer.
constexpr int kNodeRole = Qt::UserRole + 7;
// What GetPixel answers outside a picture or on a transparent pixel.
constexpr COLORREF kNoPixel = 0xFFFFFFFF;

TreeNode* NodeOf(QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<TreeNode*>(item->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

QWidget* MakeTree(WndImpl* impl, QWidget* parent);

} // namespace

HTREEITEM TreeRootPlace() { return &Sentinel(0); }
HTREEITEM TreeFirstPlace() { return &Sentinel(1); }
HTREEITEM TreeLastPlace() { return &Sentinel(2); }

// Takes the widget's signals to the control. In both cases the model has the last word, and the
// widget is set back to it when the parent refuses.
struct TreeAccess {
    static void UserExpanded(CTreeCtrl* tree, TreeNode* node, bool expand)
    {
        // The toolkit has moved already: put it back, then ask.
        {
            // Without the block, setting the item back would emit the opposite signal and lead
            // straight back here.
            const QSignalBlocker block(node->item->treeWidget());
            node->item->setExpanded(node->expanded);
        }
        tree->UserExpand(node, expand ? TVE_EXPAND : TVE_COLLAPSE);
    }
    static void UserSelected(CTreeCtrl* tree, TreeNode* node)
    {
        // On refusal m_selected is still the old item, so the widget returns to it, or to no
        // current item when there was none.
        if (!tree->Select(node, TVC_BYMOUSE)) {
            const QSignalBlocker block(node->item->treeWidget());
            node->item->treeWidget()->setCurrentItem(tree->m_selected ? tree->m_selected->item : nullptr);
        }
    }
};

namespace {

// Widget factory for CTreeCtrl::Create. The handlers look the control up by its handle at each
// signal instead of keeping a pointer, so a signal that comes while no control is attached is
// ignored.
QWidget* MakeTree(WndImpl* impl, QWidget* parent)
{
    auto* t = new QTreeWidget(parent);
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    t->setRootIsDecorated((impl->style & TVS_LINESATROOT) != 0);
    QObject::connect(t, &QTreeWidget::itemExpanded, t, [impl](QTreeWidgetItem* item) {
        if (auto* tree = static_cast<CTreeCtrl*>(CWnd::FromHandlePermanent(impl)))
            TreeAccess::UserExpanded(tree, NodeOf(item), true);
    });
    QObject::connect(t, &QTreeWidget::itemCollapsed, t, [impl](QTreeWidgetItem* item) {
        if (auto* tree = static_cast<CTreeCtrl*>(CWnd::FromHandlePermanent(impl)))
            TreeAccess::UserExpanded(tree, NodeOf(item), false);
    });
    QObject::connect(t, &QTreeWidget::currentItemChanged, t, [impl](QTreeWidgetItem* item, QTreeWidgetItem*) {
        // A null item means the widget has no current item any more; that is not passed on as a
        // selection.
        if (auto* tree = static_cast<CTreeCtrl*>(CWnd::FromHandlePermanent(impl)); tree && item)
            TreeAccess::UserSelected(tree, NodeOf(item));
    });
    return t;
}

} // namespace

// ---------------------------------------------------------------------------
// CImageList

BOOL CImageList::Create(int cx, int cy, UINT, int, int)
{
    if (cx <= 0 || cy <= 0)
        return FALSE;
    m_cx = cx;
    m_cy = cy;
    // Pictures of an earlier size would not fit the new one, so the list starts empty.
    m_images.clear();
    return TRUE;
}

// Cuts a strip into pictures lying side by side and returns the index of the first, or -1 on
// failure. A strip 50 wide with pictures 16 wide gives 3 pictures, and the last 2 columns are
// dropped.
int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    const BitmapData* data = pbmImage ? AsBitmap(pbmImage->m_hObject) : nullptr;
    if (!data || m_cx <= 0 || data->image.height() < m_cy)
        return -1;
    const QImage image = data->image.convertToFormat(QImage::Format_RGB32);
    const int count = image.width() / m_cx;
    if (count <= 0)
        return -1;
    const int first = GetImageCount();
    const QRgb mask = qRgb(GetRValue(crMask), GetGValue(crMask), GetBValue(crMask));
    for (int n = 0; n < count; ++n) {
        std::vector<unsigned> bits(static_cast<std::size_t>(m_cx * m_cy));
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x) {
                // qRgb makes the mask fully opaque, so the pixel's alpha is set to 0xFF too before
                // the comparison. A pixel of the mask colour is stored as 0, which is fully
                // transparent.
                const QRgb p = image.pixel(n * m_cx + x, y) | 0xFF000000u;
                bits[static_cast<std::size_t>(y * m_cx + x)] = p == mask ? 0u : p;
            }
        m_images.push_back(std::move(bits));
    }
    return first;
}

COLORREF CImageList::GetPixel(int nImage, int x, int y) const
{
    if (nImage < 0 || nImage >= GetImageCount() || x < 0 || y < 0 || x >= m_cx || y >= m_cy)
        return kNoPixel;
    const unsigned p = m_images[static_cast<std::size_t>(nImage)][static_cast<std::size_t>(y * m_cx + x)];
    if ((p >> 24) == 0)
        return kNoPixel; // transparent
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// ---------------------------------------------------------------------------
// CTreeCtrl

CTreeCtrl::CTreeCtrl() : m_root(new TreeNode) {}

CTreeCtrl::~CTreeCtrl()
{
    // The window goes first, while the nodes its items point to still exist.
    if (m_hWnd)
        DestroyWindow();
    Forget(m_root);
}

// Frees a branch, children before their parent. It touches neither the live set nor the widget;
// DeleteItem has dealt with both by the time it calls this.
void CTreeCtrl::Forget(TreeNode* node)
{
    for (TreeNode* child : node->children)
        Forget(child);
    delete node;
}

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The factory has to be set before CWnd::Create, so that the window made there is a
    // QTreeWidget.
    SetNextWidgetFactory(&MakeTree);
    return CWnd::Create("SysTreeView32", nullptr, dwStyle, rect, pParentWnd, nID);
}

// Compares the address without reading through it, so a handle to a deleted item can be tested.
// The root is not in the set, so a valid item has a parent, which the sibling functions rely on.
BOOL CTreeCtrl::IsValid(HTREEITEM hItem) const { return hItem && m_root->all.count(hItem) != 0; }

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int)
{
    CImageList* old = m_pImages;
    // The list is held by pointer and stays the caller's. Every item is shown again because its
    // indices now refer to other pictures.
    m_pImages = pImageList;
    for (TreeNode* node : m_root->all)
        Show(node);
    return old;
}

// Copies a node's text and picture to its widget item. The picture depends on m_selected, so that
// must be up to date before the call.
void CTreeCtrl::Show(HTREEITEM node)
{
    if (!node->item)
        return;
    node->item->setText(0, ToQt(node->text));
    const int index = node == m_selected ? node->selectedImage : node->image;
    if (m_pImages && index >= 0 && index < m_pImages->GetImageCount()) {
        const CSize size = m_pImages->GetImageSize();
        const auto& bits = m_pImages->GetImageBits(index);
        // This image only wraps the list's bits; copy() below gives the icon pixels of its own,
        // independent of the list.
        QImage image(reinterpret_cast<const uchar*>(bits.data()), size.cx, size.cy, size.cx * 4,
                     QImage::Format_ARGB32);
        node->item->setIcon(0, QIcon(QPixmap::fromImage(image.copy())));
    } else {
        node->item->setIcon(0, QIcon());
    }
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    // A null parent means the top level, like TVI_ROOT.
    TreeNode* parent = (hParent == TVI_ROOT || !hParent) ? m_root : hParent;
    if (parent != m_root && !IsValid(parent))
        return nullptr;
    auto& siblings = parent->children;
    // The default is the end, which also serves a null hInsertAfter. An unknown sibling makes the
    // call fail before anything is created.
    std::size_t at = siblings.size();
    if (hInsertAfter == TVI_FIRST) {
        at = 0;
    } else if (hInsertAfter != TVI_LAST && hInsertAfter) {
        const auto it = std::find(siblings.begin(), siblings.end(), hInsertAfter);
        if (it == siblings.end())
            return nullptr;
        // The place is the one after the sibling: in A, B, C, inserting after A gives 1.
        at = static_cast<std::size_t>(it - siblings.begin()) + 1;
    }
    auto* node = new TreeNode;
    node->text = lpszItem ? lpszItem : "";
    node->image = nImage;
    node->selectedImage = nSelectedImage;
    node->parent = parent;
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), node);
    m_root->all.insert(node);
    if (auto* t = qobject_cast<QTreeWidget*>(WndImpl::Widget(this))) {
        // Keeps anything the widget does by itself on insertion from coming back as a user's
        // selection.
        const QSignalBlocker block(t);
        node->item = new QTreeWidgetItem;
        // The address is stored before the item joins the widget, so NodeOf works for it from the
        // start.
        node->item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
        if (parent == m_root)
            t->insertTopLevelItem(static_cast<int>(at), node->item);
        else if (parent->item)
            parent->item->insertChild(static_cast<int>(at), node->item);
        Show(node);
    }
    return node;
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(lpszItem, 0, 0, hParent, hInsertAfter);
}

// Removes an item with its whole branch. The nodes are freed last, because the steps before still
// read the parent, the children and the widget item through them.
BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    if (hItem == TVI_ROOT)
        return DeleteAllItems();
    if (!IsValid(hItem))
        return FALSE;
    // Selection moves away first, as the window system does.
    for (HTREEITEM s = m_selected; s; s = s->parent)
        if (s == hItem) {
            // Reached when hItem is the selected item or one of its ancestors. The selection is
            // dropped without a notification.
            m_selected = nullptr;
            break;
        }
    // Takes hItem and all its descendants out of the live set, so handles to any of them fail
    // IsValid from here on.
    std::vector<TreeNode*> stack{hItem};
    while (!stack.empty()) {
        TreeNode* n = stack.back();
        stack.pop_back();
        m_root->all.erase(n);
        stack.insert(stack.end(), n->children.begin(), n->children.end());
    }
    auto& siblings = hItem->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hItem), siblings.end());
    if (auto* t = qobject_cast<QTreeWidget*>(WndImpl::Widget(this))) {
        // Deleting the current item makes the widget move on to another, which must not be
        // reported as the user's choice.
        const QSignalBlocker block(t);
        delete hItem->item; // takes the children's items with it
    }
    Forget(hItem);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    // DeleteItem takes the child out of this same vector, which is what ends the loop.
    while (!m_root->children.empty())
        DeleteItem(m_root->children.back());
    return TRUE;
}

// Counts the items at all levels, collapsed branches included, but not the hidden root.
UINT CTreeCtrl::GetCount() const { return static_cast<UINT>(m_root->all.size()); }

// The first top-level item; m_root itself is internal and is not handed out.
HTREEITEM CTreeCtrl::GetRootItem() const { return m_root->children.empty() ? nullptr : m_root->children.front(); }

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
    // TVI_ROOT stands for the hidden root, so its first child is the first top-level item.
    const TreeNode* n = hItem == TVI_ROOT ? m_root : (IsValid(hItem) ? hItem : nullptr);
    return n && !n->children.empty() ? n->children.front() : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    if (!IsValid(hItem))
        return nullptr;
    const auto& s = hItem->parent->children;
    const auto it = std::find(s.begin(), s.end(), hItem);
    return (it != s.end() && it + 1 != s.end()) ? *(it + 1) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const
{
    if (!IsValid(hItem))
        return nullptr;
    const auto& s = hItem->parent->children;
    const auto it = std::find(s.begin(), s.end(), hItem);
    return (it != s.end() && it != s.begin()) ? *(it - 1) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const
{
    // A top-level item answers null, so the hidden root does not get out to callers.
    return IsValid(hItem) && hItem->parent != m_root ? hItem->parent : nullptr;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const { return IsValid(hItem) && !hItem->children.empty(); }

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const { return IsValid(hItem) ? hItem->text : CString(); }

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem)
{
    if (!IsValid(hItem))
        return FALSE;
    hItem->text = lpszItem ? lpszItem : "";
    Show(hItem);
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const { return IsValid(hItem) ? hItem->data : 0; }

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    if (!IsValid(hItem))
        return FALSE;
    hItem->data = dwData;
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    if (!IsValid(hItem))
        return FALSE;
    nImage = hItem->image;
    nSelectedImage = hItem->selectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    if (!IsValid(hItem))
        return FALSE;
    hItem->image = nImage;
    hItem->selectedImage = nSelectedImage;
    Show(hItem);
    return TRUE;
}

// Sends WM_NOTIFY to the parent and returns its answer, which for the "changing" and "expanding"
// codes means refusal when it is not zero. Without a parent or a window the answer is 0, so the
// change goes ahead.
LRESULT CTreeCtrl::Notify(UINT code, UINT action, HTREEITEM hOld, HTREEITEM hNew)
{
    CWnd* parent = GetParent();
    if (!parent || !m_hWnd)
        return 0;
    NMTREEVIEW nm{};
    nm.hdr = NMHDR{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), code};
    nm.action = action;
    nm.itemOld.hItem = hOld;
    nm.itemOld.lParam = hOld ? static_cast<LPARAM>(hOld->data) : 0;
    nm.itemNew.hItem = hNew;
    nm.itemNew.lParam = hNew ? static_cast<LPARAM>(hNew->data) : 0;
    nm.itemNew.state = hNew && hNew->expanded ? 0x20u : 0u; // TVIS_EXPANDED
    return parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&nm));
}

// Asks the parent, changes the selection, then tells the parent. A null item clears the selection.
// FALSE means an unknown item or a refusal, and the selection is then unchanged.
BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT action)
{
    if (hItem && !IsValid(hItem))
        return FALSE;
    // Selecting the selected item again succeeds without any notification.
    if (hItem == m_selected)
        return TRUE;
    HTREEITEM old = m_selected;
    if (Notify(TVN_SELCHANGING, action, old, hItem))
        return FALSE;
    // This must change before the Show calls: they then give the old item its normal picture and
    // the new one its selected picture. The old item is checked again because the parent's handler
    // may have deleted it.
    m_selected = hItem;
    if (old && IsValid(old))
        Show(old);
    if (hItem) {
        Show(hItem);
        if (auto* t = qobject_cast<QTreeWidget*>(WndImpl::Widget(this))) {
            const QSignalBlocker block(t);
            t->setCurrentItem(hItem->item);
        }
    }
    Notify(TVN_SELCHANGED, action, old, hItem);
    return TRUE;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) { return Select(hItem, TVC_UNKNOWN); }

// Sets the state in the model and the widget without notifying or asking the parent; UserExpand
// adds that for the user's actions. TVE_TOGGLE reverses the state, TVE_EXPAND opens, and any other
// code closes.
BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode)
{
    if (!IsValid(hItem))
        return FALSE;
    const bool expand = nCode == TVE_TOGGLE ? !hItem->expanded : nCode == TVE_EXPAND;
    hItem->expanded = expand;
    if (hItem->item) {
        const QSignalBlocker block(hItem->item->treeWidget());
        hItem->item->setExpanded(expand);
    }
    return TRUE;
}

BOOL CTreeCtrl::IsExpanded(HTREEITEM hItem) const { return IsValid(hItem) && hItem->expanded; }

// Asks the parent before expanding or collapsing and tells it afterwards. An item without children
// is left alone, with no notification.
BOOL CTreeCtrl::UserExpand(HTREEITEM hItem, UINT nCode)
{
    if (!IsValid(hItem) || hItem->children.empty())
        return FALSE;
    if (Notify(TVN_ITEMEXPANDING, nCode, nullptr, hItem))
        return FALSE; // the parent refused
    // The parent's handler may have deleted the item while it was being asked.
    if (!IsValid(hItem))
        return FALSE;
    // Done before the second notification, so that its state field already shows the new state.
    Expand(hItem, nCode);
    Notify(TVN_ITEMEXPANDED, nCode, nullptr, hItem);
    return TRUE;
}

// Does what a click on the item does: NM_CLICK, which names no item, then the selection. The item
// is tested again in between because the handler of NM_CLICK may delete it.
void CTreeCtrl::ClickItem(HTREEITEM hItem)
{
    if (!IsWindowEnabled() || !IsValid(hItem))
        return;
    Notify(NM_CLICK, 0, nullptr, nullptr);
    if (IsValid(hItem))
        Select(hItem, TVC_BYMOUSE);
}

void CTreeCtrl::ToggleItem(HTREEITEM hItem)
{
    if (!IsWindowEnabled() || !IsValid(hItem))
        return;
    // The direction is taken from the model, and the parent can refuse it as it can for the user.
    UserExpand(hItem, hItem->expanded ? TVE_COLLAPSE : TVE_EXPAND);
}

// ---------------------------------------------------------------------------
// CToolTipCtrl

BOOL CToolTipCtrl::Create(CWnd*, DWORD) { return TRUE; }

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    if (!pWnd)
        return FALSE;
    // Without a rectangle the tool covers the client area as it is now; it does not follow later
    // size changes, for which SetToolRect is there.
    CRect r;
    if (lpRectTool)
        r = *lpRectTool;
    else
        pWnd->GetClientRect(&r);
    // One tool per id and window: adding again replaces it.
    DelTool(pWnd, nIDTool);
    m_tools.push_back(Tool{pWnd, nIDTool, r, lpszText ? lpszText : ""});
    return TRUE;
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    m_tools.erase(std::remove_if(m_tools.begin(), m_tools.end(),
                                 [&](const Tool& t) { return t.wnd == pWnd && t.id == nIDTool; }),
                  m_tools.end());
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    for (Tool& t : m_tools)
        if (t.wnd == pWnd && t.id == nIDTool)
            t.text = lpszText ? lpszText : "";
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    for (Tool& t : m_tools)
        if (t.wnd == pWnd && t.id == nIDTool && lpRect)
            t.rect = *lpRect;
}

CString CToolTipCtrl::HitTest(CWnd* pWnd, CPoint point) const
{
    if (!m_bActive)
        return CString();
    // Where tools overlap, the one added first wins.
    for (const Tool& t : m_tools)
        if (t.wnd == pWnd && t.rect.PtInRect(point))
            return t.text;
    return CString();
}

// Shows and hides tips from the mouse messages the caller passes in. The hit test uses the client
// position in lParam, while the tip is placed by pt, which is in screen coordinates.
void CToolTipCtrl::RelayEvent(const MSG* pMsg)
{
    if (!pMsg)
        return;
    CWnd* wnd = CWnd::FromHandle(pMsg->hwnd);
    if (pMsg->message == WM_MOUSEMOVE && wnd) {
        const CString text = HitTest(wnd, CPoint(pMsg->lParam));
        // The tip is left alone while its text stays the same, so it is not shown anew at each
        // move.
        if (text == m_shown)
            return;
        m_shown = text;
        if (text.IsEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(QPoint(pMsg->pt.x, pMsg->pt.y + 16), ToQt(text));
    } else if (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_RBUTTONDOWN) {
        // A click hides the tip. Forgetting the text lets the next move over the tool show it
        // again.
        m_shown.Empty();
        QToolTip::hideText();
    }
}
