/*
 * Builds a dialog's controls from its template, runs it as a modal window and moves its data in
 * and out. DoModal leads: it makes the window, has TemplateBuilder create and lay out the
 * controls, calls OnInitDialog, then hands the dialog to the installed driver or waits in an event
 * loop until EndDialog sets the result. Keys and clicks become WM_COMMAND messages that OnCommand
 * offers to the message map before OnOK and OnCancel. UpdateData carries values through
 * DoDataExchange, and a failed check leaves it by an exception. The end of the file holds the
 * anchored resizing of CXTResizeDialog and a driver that plays queued scripts.
 */
#include "platform/ui/Dialog.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/core/TextCodec.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FontMapping.h"
#include "platform/ui/GdiPrivate.h"
#include "platform/ui/WndPrivate.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CXTResizeDialog, CDialog)
IMPLEMENT_DYNAMIC(CXTButton, CButton)
IMPLEMENT_DYNAMIC(CXTFlatComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
END_MESSAGE_MAP()

namespace {

// Returned by reference so that SetDialogDriver can assign through it. Null means that DoModal
// runs its own event loop.
IDialogDriver*& Driver()
{
    static IDialogDriver* d = nullptr;
    return d;
}

// Tells whether Enter should click the focused control itself. Check boxes, radio buttons and
// group boxes are CButtons too but do not count, so Enter on them goes to the default button.
bool IsPushButton(const CWnd* w)
{
    const auto* b = dynamic_cast<const CButton*>(w);
    if (!b)
        return false;
    const UINT type = b->GetButtonStyle();
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

// Combo and list boxes are reported as edits. Whatever matches no test, a null window included,
// counts as static.
UINT CtlColorKind(const CWnd* w)
{
    if (dynamic_cast<const CEdit*>(w) || dynamic_cast<const CComboBox*>(w) || dynamic_cast<const CListBox*>(w))
        return CTLCOLOR_EDIT;
    if (dynamic_cast<const CButton*>(w))
        return CTLCOLOR_BTN;
    return CTLCOLOR_STATIC;
}

} // namespace

// Hands back the driver it replaces, so that a caller can put it back when done, as
// CScriptedDialogRunner does.
IDialogDriver* SetDialogDriver(IDialogDriver* pDriver)
{
    IDialogDriver* old = Driver();
    Driver() = pDriver;
    return old;
}

IDialogDriver* GetDialogDriver() { return Driver(); }

// ---------------------------------------------------------------------------

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

// The window goes while the members still exist, since m_templateControls is destroyed only after
// this body. Virtual calls made from here no longer reach a derived class's overrides.
CDialog::~CDialog()
{
    if (m_hWnd)
        DestroyWindow();
}

// Makes the window and its controls but does not show it. Fails if the dialog already has a
// window. An ID without a template still gives a window, with no caption, no size and no controls.
BOOL CDialog::CreateDialogWindow(CWnd* pParentWnd)
{
    if (m_hWnd)
        return FALSE;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    const DLGTEMPLATE* t = AfxFindDialogTemplate(m_nIDTemplate);
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    if (t && t->resizable)
        style |= WS_THICKFRAME;
    // The popup is owned by the top-level window above the parent, not by a view or control inside
    // it.
    CWnd* owner = m_pParentWnd ? m_pParentWnd->GetTopLevelParent() : nullptr;
    const RECT r{0, 0, t ? t->cx : 0, t ? t->cy : 0};
    if (!CreateEx(0, "#32770", t ? static_cast<LPCTSTR>(t->caption) : "", style, r, owner, 0))
        return FALSE;
    // Clears what an earlier run of the same object left behind. The -1 is what DoModal returns if
    // the window goes without EndDialog being called.
    m_bEnded = FALSE;
    m_nModalResult = -1;
    BuildFromTemplate();
    return TRUE;
}

namespace {

// Makes the control object and its window for one item and passes ownership to the caller. The
// rectangle is empty because the layout places the control later. The result is null for rows and
// for anything that could not be made.
std::unique_ptr<CWnd> MakeControl(CDialog* pDialog, const DLGITEM& item, DWORD style)
{
    const RECT none{0, 0, 0, 0};
    std::unique_ptr<CWnd> ctl;
    BOOL made = FALSE;
    switch (item.kind) {
    case DlgItemKind::Static: {
        auto s = std::make_unique<CStatic>();
        made = s->Create(item.text, style, none, pDialog, item.id);
        ctl = std::move(s);
        break;
    }
    case DlgItemKind::Button:
    case DlgItemKind::Group: {
        auto b = std::make_unique<CButton>();
        // Only the type bits are swapped for BS_GROUPBOX; visibility, tab stop and the other style
        // bits stay as worked out by the caller.
        made = b->Create(item.text, item.kind == DlgItemKind::Group ? (style & ~BS_TYPEMASK) | BS_GROUPBOX : style,
                         none, pDialog, item.id);
        ctl = std::move(b);
        break;
    }
    case DlgItemKind::Edit: {
        auto e = std::make_unique<CEdit>();
        made = e->Create(style, none, pDialog, item.id);
        if (made && !item.text.IsEmpty())
            e->SetWindowText(item.text);
        ctl = std::move(e);
        break;
    }
    case DlgItemKind::ComboBox: {
        auto c = std::make_unique<CComboBox>();
        made = c->Create(style, none, pDialog, item.id);
        ctl = std::move(c);
        break;
    }
    case DlgItemKind::ListBox: {
        auto l = std::make_unique<CListBox>();
        made = l->Create(style, none, pDialog, item.id);
        ctl = std::move(l);
        break;
    }
    case DlgItemKind::Spin: {
        auto s = std::make_unique<CSpinButtonCtrl>();
        made = s->Create(style, none, pDialog, item.id);
        ctl = std::move(s);
        break;
    }
    case DlgItemKind::DateTime: {
        auto d = std::make_unique<CDateTimeCtrl>();
        made = d->Create(style, none, pDialog, item.id);
        ctl = std::move(d);
        break;
    }
    case DlgItemKind::Tree: {
        auto tr = std::make_unique<CTreeCtrl>();
        made = tr->Create(style, none, pDialog, item.id);
        ctl = std::move(tr);
        break;
    }
    case DlgItemKind::Grid: {
        auto g = std::make_unique<CFlexGrid>();
        made = g->Create(style, none, pDialog, item.id);
        ctl = std::move(g);
        break;
    }
    case DlgItemKind::Custom:
        if (item.create) {
            // The factory makes the window with the style worked out here.
            DLGITEM styled = item;
            styled.style = style;
            // The object the factory returns is owned from here on. One that came back without a
            // window is deleted by the reset below.
            ctl.reset(item.create(pDialog, styled));
            made = ctl && ctl->m_hWnd;
        }
        break;
    case DlgItemKind::Row:
    case DlgItemKind::ButtonRow: break;
    }
    if (!made)
        ctl.reset();
    return ctl;
}

// Button types are numbers under BS_TYPEMASK, not flags, so they are compared after masking; a
// plain bit test would match other types as well.
bool IsRadio(DWORD style)
{
    const DWORD type = style & BS_TYPEMASK;
    return type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON;
}

// A grid places by the item's row, column and spans, while a box layout ignores them and appends
// in call order. For a group both arguments are set and share the same cells, so the frame lies
// around the controls of its inner grid.
void AddToLayout(QLayout* layout, const DLGITEM& item, QWidget* widget, QLayout* inner)
{
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        if (widget)
            grid->addWidget(widget, item.row, item.col, item.rowSpan, item.colSpan);
        if (inner)
            grid->addLayout(inner, item.row, item.col, item.rowSpan, item.colSpan);
    } else if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        if (widget)
            box->addWidget(widget);
        if (inner)
            box->addLayout(inner);
    }
}

// Makes a template's controls in template order and lays them out.
class TemplateBuilder {
public:
    TemplateBuilder(CDialog* pDialog, std::vector<std::unique_ptr<CWnd>>& owned) : m_dialog(pDialog), m_owned(owned)
    {
    }

    // Walks the items in template order, going into rows and groups as it meets them. That order
    // decides the tab order, the radio groups and the buddy of a spin control.
    void Add(const std::vector<DLGITEM>& items, QLayout* layout)
    {
        for (const DLGITEM& item : items)
            Add(item, layout);
    }

    // The tab order is the template's order of the tab stops.
    void ChainTabOrder() const
    {
        QWidget* previous = nullptr;
        for (CWnd* ctl : m_made) {
            QWidget* w = WndImpl::Widget(ctl);
            const bool stop = (ctl->GetStyle() & WS_TABSTOP) != 0;
            Qt::FocusPolicy policy = w->focusPolicy();
            // A control that is no tab stop loses only the Tab policy, so a click can still focus
            // it where its widget allows that.
            policy = stop ? Qt::FocusPolicy(policy | Qt::TabFocus | Qt::ClickFocus)
                          : Qt::FocusPolicy(policy & ~Qt::TabFocus);
            w->setFocusPolicy(policy);
            if (!stop)
                continue;
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }

private:
    void Add(const DLGITEM& item, QLayout* layout)
    {
        if (item.kind == DlgItemKind::Row || item.kind == DlgItemKind::ButtonRow) {
            auto* row = new QHBoxLayout;
            // An edit and its arrows touch.
            const bool glued = std::any_of(item.items.begin(), item.items.end(),
                                           [](const DLGITEM& i) { return i.kind == DlgItemKind::Spin; });
            // One spin control anywhere in the row removes the gaps between all of the row's
            // items.
            row->setSpacing(glued ? 0 : 6);
            // The stretch comes ahead of the items and takes up the spare width, which pushes the
            // buttons to the end of the row.
            if (item.kind == DlgItemKind::ButtonRow)
                row->addStretch(1);
            AddToLayout(layout, item, nullptr, row);
            Add(item.items, row);
            return;
        }
        DWORD style = item.style | WS_CHILD;
        if (!item.hidden)
            style |= WS_VISIBLE;
        if (item.disabled)
            style |= WS_DISABLED;
        // A run of radio buttons is one group: it starts a group, and so
        // does whatever follows it.
        const bool radio = item.kind == DlgItemKind::Button && IsRadio(item.style);
        // For a check box, two radios and a push button, the first radio and the push button get
        // WS_GROUP and the second radio does not. The flag is a member, so a run of radios may
        // continue from one row into the next.
        if (radio != m_lastRadio)
            style |= WS_GROUP;
        m_lastRadio = radio;

        std::unique_ptr<CWnd> ctl = MakeControl(m_dialog, item, style);
        QWidget* w = ctl ? WndImpl::Widget(ctl.get()) : nullptr;
        // A control that could not be made is left out of the layout, the tab order and the buddy
        // search. If it was a group, its contents are skipped with it.
        if (!w)
            return;
        // With several default buttons in a template, the last one made is the one Enter falls
        // back on.
        if (item.kind == DlgItemKind::Button && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            m_dialog->SetDefID(item.id);
        // The buddy is the control made just before, so a template must list the edit ahead of its
        // arrows. The cast holds because MakeControl makes a CSpinButtonCtrl for this kind.
        if (item.kind == DlgItemKind::Spin && (item.style & UDS_AUTOBUDDY) && m_previous)
            static_cast<CSpinButtonCtrl*>(ctl.get())->SetBuddy(m_previous);
        // Hidden is hidden for good: the toolkit would show a child that
        // was never hidden along with its window.
        if (item.hidden)
            ctl->ShowWindow(SW_HIDE);

        // Hiding a control never moves the others.
        QSizePolicy policy = w->sizePolicy();
        if (item.kind == DlgItemKind::Grid || item.kind == DlgItemKind::Tree || item.kind == DlgItemKind::ListBox) {
            policy.setHorizontalPolicy(QSizePolicy::Expanding);
            policy.setVerticalPolicy(QSizePolicy::Expanding);
        }
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
        // Windows that draw themselves have no natural size: the size they
        // were made with is their least.
        QSize least = w->minimumSize();
        if (!w->sizeHint().isValid())
            least = QSize(std::max(w->width(), 40), std::max(w->height(), 20));
        // A size given in the template wins over the least size found above, even when smaller: a
        // self-drawn window 100 wide with cx 30 gets a minimum of 30.
        if (item.cx > 0)
            least.setWidth(item.cx);
        if (item.cy > 0)
            least.setHeight(item.cy);
        w->setMinimumSize(least);
        if (item.kind == DlgItemKind::Spin)
            w->setMaximumWidth(least.width());

        QGridLayout* inner = nullptr;
        if (item.kind == DlgItemKind::Group) {
            // The group's grid sits inside the box's frame and caption.
            inner = new QGridLayout;
            const QMargins frame = w->contentsMargins();
            inner->setContentsMargins(frame.left() + 6, frame.top() + 4, frame.right() + 6, frame.bottom() + 6);
            inner->setSpacing(6);
        }
        AddToLayout(layout, item, w, inner);
        // Recorded before the group's contents are added, so a box precedes its controls in the
        // list. The raw pointers stay good as m_owned grows, because only the owning pointers
        // move, not the controls.
        m_previous = ctl.get();
        m_made.push_back(ctl.get());
        m_owned.push_back(std::move(ctl));
        if (inner)
            Add(item.items, inner);
    }

    CDialog* m_dialog;
    std::vector<std::unique_ptr<CWnd>>& m_owned;
    // Controls in the order they were made, owned by m_owned and used here only to chain the tab
    // order.
    std::vector<CWnd*> m_made;
    CWnd* m_previous = nullptr;
    bool m_lastRadio = false;
};

} // namespace

// Fills the new window with the template's controls and gives it its size. Without a template only
// the font is set.
void CDialog::BuildFromTemplate()
{
    QWidget* w = WndImpl::Widget(this);
    const LOGFONT& lf = DialogLogFont();
    QFont font(QString::fromStdString(InstalledFamilyForFace(lf.lfFaceName)));
    font.setPointSize(9);
    // Set before any control exists, so that the size hints the grid adds up are measured with
    // this font.
    w->setFont(font);
    const DLGTEMPLATE* t = AfxFindDialogTemplate(m_nIDTemplate);
    if (!t)
        return;
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(6);
    TemplateBuilder builder(this, m_templateControls);
    builder.Add(t->items, grid);
    builder.ChainTabOrder();
    for (int r : t->stretchRows)
        grid->setRowStretch(r, 1);
    for (int c : t->stretchCols)
        grid->setColumnStretch(c, 1);
    const QSize hint = grid->sizeHint();
    // Takes the larger of the two in each direction: a hint of 300 by 180 and a template of 320 by
    // 150 give 320 by 180.
    w->resize(std::max(hint.width(), t->cx), std::max(hint.height(), t->cy));
    // Places the controls at once instead of at a later layout event. It has to come before the
    // grid is deleted below, which also deletes the nested layouts but leaves the widgets where
    // they are.
    grid->activate();
    if (!t->resizable) {
        w->setFixedSize(w->size());
        // As on the window system, a control stays where it was put: hiding,
        // showing or moving one never lays the others out again.
        delete grid;
    }
    m_hWnd->SyncSize();
}

// Returns pWndCtl itself, which may be null, when no other control qualifies.
CWnd* CDialog::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    if (!m_hWnd)
        return nullptr;
    // A window inside a control (a combo box's edit part) stands for it.
    while (pWndCtl && pWndCtl->GetParent() && pWndCtl->GetParent() != this)
        pWndCtl = pWndCtl->GetParent();
    const int n = GetChildCount();
    // Starting just outside the list makes a search without a current control begin at the first
    // child going forward and at the last going back.
    int from = bPrevious ? n : -1;
    for (int i = 0; i < n; ++i)
        if (GetChild(i) == pWndCtl)
            from = i;
    // The tab stops in template (creation) order, past statics, hidden and
    // disabled controls, wrapping round at the ends.
    for (int k = 1; k <= n; ++k) {
        // The remainder of a negative number is negative in C++, hence the added n. With 4
        // children, going back from 0 gives -1, then 3.
        const int i = ((from + (bPrevious ? -k : k)) % n + n) % n;
        CWnd* c = GetChild(i);
        if (c != pWndCtl && (c->GetStyle() & WS_TABSTOP) && (c->GetStyle() & WS_VISIBLE) && c->IsWindowEnabled())
            return c;
    }
    return pWndCtl;
}

void CDialog::PressTab(BOOL bPrevious)
{
    CWnd* focus = CWnd::GetFocus();
    // A focus outside this dialog counts as none, so Tab then starts from the first stop and
    // Shift+Tab from the last.
    if (focus && focus != this && !IsChild(focus))
        focus = nullptr;
    if (CWnd* next = GetNextDlgTabItem(focus == this ? nullptr : focus, bPrevious))
        GotoDlgCtrl(next);
}

// Creates, shows and initialises the dialog, waits for its end, then tears it down and returns the
// result. Handlers called on the way may end the dialog or destroy its window, which is why m_hWnd
// and m_bEnded are tested again after each step. Returns -1 if the window could not be made.
INT_PTR CDialog::DoModal()
{
    if (!CreateDialogWindow())
        return -1;
    CWnd* owner = GetOwner();
    // Remembered so that a dialog opened over an owner that was already disabled, say by another
    // modal dialog, does not enable it on closing.
    const BOOL ownerWasEnabled = owner && owner->IsWindowEnabled();
    if (owner)
        owner->EnableWindow(FALSE);
    ShowWindow(SW_SHOW);
    // An OnInitDialog that returns FALSE has set the focus itself, and the choice of a first
    // control below is skipped.
    const BOOL focusFirst = m_hWnd && OnInitDialog();
    // The window system tells a dialog it is shown once it is initialised.
    if (m_hWnd && !m_bEnded)
        SendMessage(WM_SHOWWINDOW, TRUE, 0);
    if (focusFirst && m_hWnd && !m_bEnded) {
        // The first tab stop gets the focus, else the first control that
        // can take it.
        CWnd* first = GetNextDlgTabItem(nullptr);
        for (int i = 0; !first && i < GetChildCount(); ++i) {
            CWnd* c = GetChild(i);
            const auto* b = dynamic_cast<const CButton*>(c);
            if (c->IsWindowEnabled() && (c->GetStyle() & WS_VISIBLE) && !dynamic_cast<CStatic*>(c) &&
                !(b && b->GetButtonStyle() == BS_GROUPBOX))
                first = c;
        }
        if (first)
            first->SetFocus();
    }
    if (m_hWnd && !m_bEnded) {
        if (IDialogDriver* driver = Driver()) {
            // A driver works the dialog in this one call, with no event loop here. If it returns
            // with the dialog still open, the dialog counts as cancelled, without OnCancel being
            // called.
            driver->Drive(*this);
            if (!m_bEnded)
                m_nModalResult = IDCANCEL;
        } else {
            QEventLoop loop;
            m_pLoop = &loop;
            WndImpl::Widget(this)->setWindowModality(Qt::ApplicationModal);
            // Calling quit() on a loop that has not started has no effect, so a dialog that has
            // already ended must not enter exec(), which would then go on waiting.
            if (!m_bEnded)
                loop.exec();
            m_pLoop = nullptr;
        }
    }
    // Done before the dialog's window goes, so that the owner can be activated in its place.
    if (owner && ownerWasEnabled)
        owner->EnableWindow(TRUE);
    if (m_hWnd)
        DestroyWindow();
    // The control objects are freed only after their windows. Callers of DoModal must therefore
    // read results from the members DoDataExchange filled, not from template controls.
    m_templateControls.clear();
    return m_nModalResult;
}

// Only records the result and stops the loop; DoModal destroys the window afterwards, so a handler
// may still use its controls after this call. A second call replaces the first result.
void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    m_bEnded = TRUE;
    if (m_pLoop)
        static_cast<QEventLoop*>(m_pLoop)->quit();
}

// Loads the controls from the members, then turns the answers of OnCtlColor into widget palettes.
// An override that does not call this gets neither.
BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    // Controls ask the dialog for their colours once they hold their texts.
    for (int i = 0; m_hWnd && i < GetChildCount(); ++i) {
        CWnd* c = GetChild(i);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        // Each control gets a fresh context, so one control's colours do not carry over to the
        // next. The text colour is noted first because a change to it is the only sign that
        // OnCtlColor set one.
        const COLORREF text = dc.GetTextColor();
        HBRUSH brush = OnCtlColor(&dc, c, CtlColorKind(c));
        QWidget* w = WndImpl::Widget(c);
        if (!w)
            continue;
        QPalette pal = w->palette();
        if (const BrushData* b = brush ? AsBrush(brush) : nullptr) {
            const QColor back(GetRValue(b->color), GetGValue(b->color), GetBValue(b->color));
            pal.setColor(QPalette::Window, back);
            pal.setColor(QPalette::Base, back);
            w->setAutoFillBackground(true);
        }
        const COLORREF now = dc.GetTextColor();
        if (now != text) {
            const QColor fore(GetRValue(now), GetGValue(now), GetBValue(now));
            pal.setColor(QPalette::WindowText, fore);
            pal.setColor(QPalette::Text, fore);
        }
        w->setPalette(pal);
    }
    return TRUE; // the first control takes the focus
}

// A null brush keeps the control's own background; a text colour set on the context is still
// applied.
HBRUSH CDialog::OnCtlColor(CDC*, CWnd*, UINT) { return nullptr; }

// Data that fails its check keeps the dialog open. Cancelling, by contrast, ends the dialog
// without reading the controls.
void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

namespace {
// Carries a failed check from CDataExchange::Fail out through any depth of DoDataExchange
// overrides to UpdateData. It holds no details.
struct ExchangeFailed {};
} // namespace

// TRUE moves data from the controls to the members, FALSE the other way. The exchange stops at the
// first failure, and nothing here restores members already written. Other exceptions pass through
// to the caller.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    if (!m_hWnd)
        return FALSE;
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const ExchangeFailed&) {
        return FALSE;
    }
    return TRUE;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CTLCOLOR) {
        CDC dc;
        dc.m_hDC = dc.m_hAttribDC = reinterpret_cast<HDC>(wParam);
        CWnd* ctl = FromHandle(reinterpret_cast<HWND>(lParam));
        HBRUSH brush = OnCtlColor(&dc, ctl, CtlColorKind(ctl));
        // The context belongs to the sender. Without clearing the handles, the destructor of dc
        // would delete it.
        dc.m_hDC = dc.m_hAttribDC = nullptr;
        return reinterpret_cast<LRESULT>(brush);
    }
    if (message == WM_NOTIFY && lParam) {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        // Goes from the most derived map to its bases, and the first entry whose code and ID range
        // fit gives the result. A notification without a handler returns 0 and does not reach
        // CWnd.
        for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
            for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig::End; ++e)
                if (e->nMessage == WM_NOTIFY && e->nCode == static_cast<int>(hdr->code) &&
                    hdr->idFrom >= e->nID && hdr->idFrom <= e->nLastID)
                    return e->pfn(this, static_cast<UINT>(hdr->idFrom), wParam, lParam);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM)
{
    const UINT nID = LOWORD(wParam);
    const int nCode = static_cast<int>(HIWORD(wParam));
    // The message map comes first, so a handler mapped to IDOK or IDCANCEL takes the place of OnOK
    // or OnCancel and has to end the dialog itself.
    if (OnCmdMsg(nID, nCode, nullptr, nullptr))
        return TRUE;
    if (nCode == static_cast<int>(BN_CLICKED)) {
        if (nID == IDOK) {
            OnOK();
            return TRUE;
        }
        if (nID == IDCANCEL) {
            OnCancel();
            return TRUE;
        }
    }
    return FALSE;
}

// Takes Tab, Enter and Escape before the focused control sees them. TRUE means the key is used up.
BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
        // GetKeyState sets the top bit of its result while the key is down, which makes the value
        // negative.
        PressTab(GetKeyState(VK_SHIFT) < 0);
        return TRUE;
    }
    if (pMsg->message != WM_KEYDOWN || (pMsg->wParam != VK_RETURN && pMsg->wParam != VK_ESCAPE))
        return CWnd::PreTranslateMessage(pMsg);
    if (pMsg->wParam == VK_ESCAPE) {
        PressEscape();
        return TRUE;
    }
    CWnd* focus = CWnd::GetFocus();
    // The cast is needed beside the style test, because the same style bit has another meaning for
    // other control classes.
    if (focus && IsChild(focus) && (focus->GetStyle() & ES_MULTILINE) && dynamic_cast<CEdit*>(focus))
        return FALSE; // a multi-line edit takes the new line
    PressEnter();
    return TRUE;
}

// Closing from the caption takes the same way as Escape, so a disabled Cancel button blocks it
// too.
void CDialog::OnClose() { PressEscape(); }

// A focused push button is clicked in preference to the default one. A disabled default button
// swallows the key, while a missing one does not: the command is still sent, with a null control
// handle, so an ID of IDOK still reaches OnOK.
void CDialog::PressEnter()
{
    CWnd* focus = CWnd::GetFocus();
    if (focus && IsChild(focus) && IsPushButton(focus)) {
        ClickButton(focus->GetDlgCtrlID());
        return;
    }
    CWnd* def = GetDlgItem(static_cast<int>(m_nDefId));
    if (def && !def->IsWindowEnabled())
        return;
    SendMessage(WM_COMMAND, MAKELONG(static_cast<WORD>(m_nDefId), static_cast<WORD>(BN_CLICKED)),
                reinterpret_cast<LPARAM>(def ? def->m_hWnd : nullptr));
}

void CDialog::PressEscape()
{
    CWnd* cancel = GetDlgItem(IDCANCEL);
    if (cancel && !cancel->IsWindowEnabled())
        return;
    SendMessage(WM_COMMAND, MAKELONG(static_cast<WORD>(IDCANCEL), static_cast<WORD>(BN_CLICKED)),
                reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
}

// Refuses what a user could not do: a missing, disabled or hidden button gives FALSE and no click.
BOOL CDialog::ClickButton(int nID)
{
    auto* b = dynamic_cast<CButton*>(GetDlgItem(nID));
    if (!b || !b->IsWindowEnabled() || !(b->GetStyle() & WS_VISIBLE))
        return FALSE;
    b->Click();
    return TRUE;
}

// The focus moves to the control before the text goes in, as it would for a user. Disabled
// controls, read-only edits and controls other than edits and combo boxes give FALSE.
BOOL CDialog::TypeInto(int nID, LPCTSTR lpszText)
{
    CWnd* w = GetDlgItem(nID);
    if (!w || !w->IsWindowEnabled())
        return FALSE;
    if (auto* e = dynamic_cast<CEdit*>(w)) {
        if (e->GetStyle() & ES_READONLY)
            return FALSE;
        e->SetFocus();
        e->TypeText(lpszText);
        return TRUE;
    }
    if (auto* c = dynamic_cast<CComboBox*>(w)) {
        c->SetFocus();
        c->TypeText(lpszText);
        return TRUE;
    }
    return FALSE;
}

// Works on combo and list boxes. An index outside 0 to GetCount() - 1 gives FALSE and leaves the
// selection alone.
BOOL CDialog::ChooseItem(int nID, int nIndex)
{
    CWnd* w = GetDlgItem(nID);
    if (auto* c = dynamic_cast<CComboBox*>(w); c && c->IsWindowEnabled() && nIndex >= 0 && nIndex < c->GetCount()) {
        c->ChooseItem(nIndex);
        return TRUE;
    }
    if (auto* l = dynamic_cast<CListBox*>(w); l && l->IsWindowEnabled() && nIndex >= 0 && nIndex < l->GetCount()) {
        l->ChooseItem(nIndex);
        return TRUE;
    }
    return FALSE;
}

void CDialog::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    if (CWnd* w = GetDlgItem(nID))
        w->SetWindowText(lpszString);
}

int CDialog::GetDlgItemText(int nID, CString& rString) const
{
    rString.Empty();
    if (CWnd* w = GetDlgItem(nID))
        w->GetWindowText(rString);
    return rString.GetLength();
}

CString CDialog::GetDlgItemText(int nID) const
{
    CString s;
    GetDlgItemText(nID, s);
    return s;
}

// The same bits read differently by bSigned: 0xFFFFFFFF is written as -1 when signed and as
// 4294967295 when not.
void CDialog::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    CString s;
    if (bSigned)
        s.Format("%d", static_cast<int>(nValue));
    else
        s.Format("%u", nValue);
    SetDlgItemText(nID, s);
}

// The whole trimmed text must be a number in range: " 42 " gives 42, while "12a", an empty text,
// or "-5" when unsigned fails. A failure also returns 0, so only lpTrans tells it from a real
// zero. A signed -5 comes back as 4294967291, to be cast to int by the caller.
UINT CDialog::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    CString s = GetDlgItemText(nID);
    s.Trim();
    char* end = nullptr;
    // Numbers too long for 64 bits come back as the nearest limit of long long, which the 32-bit
    // range test below then rejects.
    const long long v = s.IsEmpty() ? 0 : std::strtoll(s, &end, 10);
    const bool ok = !s.IsEmpty() && end && *end == '\0' && (bSigned || v >= 0) &&
                    v >= (bSigned ? INT32_MIN : 0) && v <= (bSigned ? INT32_MAX : UINT32_MAX);
    if (lpTrans)
        *lpTrans = ok ? TRUE : FALSE;
    return ok ? static_cast<UINT>(v) : 0;
}

void CDialog::CheckDlgButton(int nIDButton, UINT nCheck)
{
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(nIDButton)))
        b->SetCheck(static_cast<int>(nCheck));
}

UINT CDialog::IsDlgButtonChecked(int nIDButton) const
{
    auto* b = dynamic_cast<CButton*>(GetDlgItem(nIDButton));
    return b ? static_cast<UINT>(b->GetCheck()) : 0;
}

// Covers every ID from first to last inclusive, so the buttons of a group need consecutive IDs; an
// ID that is no button is passed over.
void CDialog::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        CheckDlgButton(id, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED);
}

// Returns the first checked ID in the range, or 0 when none is checked.
int CDialog::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const
{
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED)
            return id;
    return 0;
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (!pWndCtrl)
        return;
    pWndCtrl->SetFocus();
    // Selects the whole text, so that typing replaces it.
    if (auto* e = dynamic_cast<CEdit*>(pWndCtrl))
        e->SetSel(0, -1);
}

BOOL CDialog::SubclassDlgItem(UINT nID, CWnd* pControl)
{
    return SubclassControl(GetDlgItem(static_cast<int>(nID)), pControl);
}

// ---------------------------------------------------------------------------
// Data exchange

CDataExchange::CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

// Remembers the control so that Fail can return the focus to it; exchange routines call this
// before they check a value.
CWnd* CDataExchange::PrepareCtrl(int nIDC)
{
    m_idLastControl = nIDC;
    m_bEditLastControl = FALSE;
    return m_pDlgWnd->GetDlgItem(nIDC);
}

CWnd* CDataExchange::PrepareEditCtrl(int nIDC)
{
    CWnd* w = PrepareCtrl(nIDC);
    // Has to follow PrepareCtrl, which clears this flag.
    m_bEditLastControl = TRUE;
    return w;
}

// Never returns to its caller. When saving, it first puts the focus on the last prepared control
// and selects an edit's text, ready for correction.
void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_idLastControl) {
        if (CWnd* w = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
            w->SetFocus();
            if (m_bEditLastControl)
                if (auto* e = dynamic_cast<CEdit*>(w))
                    e->SetSel(0, -1);
        }
    }
    throw ExchangeFailed{};
}

// ---------------------------------------------------------------------------
// CXTResizeDialog, CXTButton

BOOL CXTResizeDialog::SetResize(int nID, CXTResizePoint topLeft, CXTResizePoint bottomRight)
{
    CWnd* ctl = GetDlgItem(nID);
    QWidget* w = WndImpl::Widget(ctl);
    if (!w)
        return FALSE;
    // An anchored control is placed by its anchors, not by the grid.
    if (QLayout* layout = WndImpl::Widget(this)->layout())
        layout->removeWidget(w);
    CRect client;
    GetClientRect(&client);
    // The first anchor fixes the reference size that all later ones and OnSize measure from.
    if (m_anchors.empty())
        m_start = CSize(client.Width(), client.Height());
    const QRect g = w->geometry();
    const CRect start(g.x(), g.y(), g.x() + g.width(), g.y() + g.height());
    m_anchors.erase(std::remove_if(m_anchors.begin(), m_anchors.end(), [&](const Anchor& a) { return a.id == nID; }),
                    m_anchors.end());
    // Anchors keep the distances of the first size they were given at.
    const int dx = client.Width() - m_start.cx;
    const int dy = client.Height() - m_start.cy;
    // Works back to where the control would have been at the reference size. With a reference
    // width of 400, a dialog now 500 wide and a left edge at 350 with fraction 1, 250 is stored,
    // and OnSize at 500 gives 350 again.
    const CRect origin(start.left - static_cast<int>(dx * topLeft.x), start.top - static_cast<int>(dy * topLeft.y),
                       start.right - static_cast<int>(dx * bottomRight.x),
                       start.bottom - static_cast<int>(dy * bottomRight.y));
    m_anchors.push_back(Anchor{nID, topLeft, bottomRight, origin});
    return TRUE;
}

void CXTResizeDialog::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    const int dx = cx - m_start.cx;
    const int dy = cy - m_start.cy;
    for (const Anchor& a : m_anchors) {
        CWnd* ctl = GetDlgItem(a.id);
        if (!ctl)
            continue;
        // Computed from the stored start rather than the current place, so rounding does not add
        // up over many resizes. For a control from 10 to 110 and 60 pixels of growth, fractions 0
        // and 1 stretch it to 10..170, while 1 and 1 move it to 70..170.
        const int left = a.start.left + static_cast<int>(dx * a.topLeft.x);
        const int top = a.start.top + static_cast<int>(dy * a.topLeft.y);
        const int right = a.start.right + static_cast<int>(dx * a.bottomRight.x);
        const int bottom = a.start.bottom + static_cast<int>(dy * a.bottomRight.y);
        // A dialog shrunk far enough can bring right below left; the size then stops at 0.
        ctl->MoveWindow(left, top, std::max(0, right - left), std::max(0, bottom - top));
    }
}

BOOL CXTButton::SetBitmap(CSize, UINT nID, BOOL bRedraw)
{
    SetBitmapId(nID);
    if (bRedraw)
        Invalidate();
    return TRUE;
}

DWORD CXTButton::SetXButtonStyle(DWORD dwxStyle, BOOL bRedraw)
{
    const DWORD old = m_xStyle;
    m_xStyle = dwxStyle;
    if (auto* b = qobject_cast<QPushButton*>(WndImpl::Widget(this)))
        b->setFlat((dwxStyle & 0x40) != 0); // the kit's flat look
    if (bRedraw)
        Invalidate();
    return old;
}

// ---------------------------------------------------------------------------
// CScriptedDialogRunner

CScriptedDialogRunner::CScriptedDialogRunner() : m_previous(SetDialogDriver(this)) {}

// Puts back the driver found at construction, so nested runners must be destroyed in the reverse
// order of their making.
CScriptedDialogRunner::~CScriptedDialogRunner() { SetDialogDriver(m_previous); }

// Uses up one script per dialog, in the order the dialogs open. A dialog that finds the queue
// empty is dismissed with Escape, so it does not wait for input.
void CScriptedDialogRunner::Drive(CDialog& dialog)
{
    m_shown.push_back(dialog.GetTemplateId());
    if (m_scripts.empty()) {
        dialog.PressEscape();
        return;
    }
    // Taken off the queue before it runs, because a script may open a further dialog, which calls
    // Drive again and must find the next script at the front.
    Script script = std::move(m_scripts.front());
    m_scripts.pop_front();
    script(dialog);
}
