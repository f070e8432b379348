#include "platform/ui/FrameWnd.h"

#include <QMenu>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>

#include <algorithm>

#include "platform/core/TextCodec.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndPrivate.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

const RECT CFrameWnd::rectDefault = {0, 0, 800, 600};

// The toolkit's menu bar of a frame, rebuilt from the frame's menu and
// brought up to date through the update handlers before a menu opens.
struct CFrameWnd::MenuBarImpl {
    QMenuBar* bar = nullptr;
};

namespace {

QString Text(const CString& gbk) { return QString::fromStdString(Utf8FromGbk(gbk)); }

void FillMenu(QMenu* qmenu, CMenu* menu, CFrameWnd* frame, UINT message);

void AddItems(QMenu* qmenu, CMenu* menu, CFrameWnd* frame, UINT message)
{
    for (const CMenu::Item& item : menu->Items()) {
        if (item.nFlags & MF_SEPARATOR) {
            qmenu->addSeparator();
        } else if (item.pSubMenu) {
            FillMenu(qmenu->addMenu(Text(item.strText)), item.pSubMenu.get(), frame, message);
        } else {
            QAction* action = qmenu->addAction(Text(item.strText));
            const UINT id = item.nID;
            action->setData(id);
            QObject::connect(action, &QAction::triggered, qmenu, [frame, id, message] {
                frame->SendMessage(message, id, 0);
            });
        }
    }
}

// Whether the toolkit's menu still has an action for every item, in order.
bool SameShape(const QMenu* qmenu, const CMenu* menu)
{
    const auto actions = qmenu->actions();
    if (actions.size() != static_cast<qsizetype>(menu->Items().size()))
        return false;
    int index = 0;
    for (const CMenu::Item& item : menu->Items()) {
        const QAction* action = actions[index++];
        if (((item.nFlags & MF_SEPARATOR) != 0) != action->isSeparator() ||
            (item.pSubMenu != nullptr) != (action->menu() != nullptr))
            return false;
        if (!item.pSubMenu && !(item.nFlags & MF_SEPARATOR) && action->data().toUInt() != item.nID)
            return false;
    }
    return true;
}

void FillMenu(QMenu* qmenu, CMenu* menu, CFrameWnd* frame, UINT message)
{
    QObject::connect(qmenu, &QMenu::aboutToShow, qmenu, [qmenu, menu, frame, message] {
        // Item states come from the update pass when the menu opens.
        if (message == WM_COMMAND)
            menu->UpdateItems(frame, TRUE);
        // The pass may have added or removed items (the recent files).
        if (!SameShape(qmenu, menu)) {
            for (QAction* action : qmenu->actions())
                if (QMenu* sub = action->menu())
                    sub->deleteLater();
            qmenu->clear();
            AddItems(qmenu, menu, frame, message);
        }
        const auto actions = qmenu->actions();
        int index = 0;
        for (const CMenu::Item& item : menu->Items()) {
            if (index >= actions.size())
                break;
            QAction* action = actions[index++];
            if (item.pSubMenu || (item.nFlags & MF_SEPARATOR))
                continue;
            action->setText(Text(item.strText));
            action->setEnabled((item.nFlags & (MF_GRAYED | MF_DISABLED)) == 0);
            action->setCheckable((item.nFlags & MF_CHECKED) != 0);
            action->setChecked((item.nFlags & MF_CHECKED) != 0);
        }
    });
    AddItems(qmenu, menu, frame, message);
}

} // namespace

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    m_bAutoDelete = FALSE; // being deleted already
    if (m_hWnd)
        DestroyWindow();
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR, DWORD dwExStyle, CCreateContext* pContext)
{
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    // A top-level frame is a main window, so that docking bars can dock.
    if (!(dwStyle & WS_CHILD))
        SetNextWidgetFactory(&CreateFrameWidget);
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, 0, pContext);
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    CString title;
    AfxLoadString(nIDResource, title);
    // The document string's first part is the title.
    if (const int lineBreak = title.Find('\n'); lineBreak >= 0)
        title = title.Left(lineBreak);
    auto menu = std::make_unique<CMenu>();
    const BOOL hasMenu = menu->LoadMenu(nIDResource);
    LoadAccelTable(nIDResource);
    m_nIDHelp = nIDResource;
    if (!Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, nullptr, 0, pContext))
        return FALSE;
    if (hasMenu) {
        m_nIDMenuShown = nIDResource;
        SetMenu(std::move(menu));
    }
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    return OnCreateHelper(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams)) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    if (!OnCreateClient(lpcs, pContext))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (!pContext || !pContext->m_pNewViewClass)
        return nullptr;
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CWnd*>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, this, nID, pContext)) {
        // A view that failed to create its window deleted itself already
        // when it is a self-deleting view.
        return nullptr;
    }
    return view;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* old = m_pViewActive;
    if (pViewNew == old)
        return;
    m_pViewActive = nullptr;
    if (bNotify && old && old->m_hWnd)
        old->OnActivateView(FALSE, pViewNew, old);
    m_pViewActive = pViewNew;
    if (bNotify && pViewNew && pViewNew->m_hWnd)
        pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* first = nullptr;
    if (pDoc) {
        POSITION pos = pDoc->GetFirstViewPosition();
        while (pos) {
            auto* view = dynamic_cast<CView*>(pDoc->GetNextView(pos));
            if (view && view->GetParentFrame() == this) {
                if (!first && view->GetDlgCtrlID() == static_cast<int>(AFX_IDW_PANE_FIRST))
                    first = view;
            }
        }
    }
    if (!first)
        first = dynamic_cast<CView*>(GetDlgItem(AFX_IDW_PANE_FIRST));
    // Every view of this frame (splitter panes included) gets its first update.
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    if (!GetActiveView() && pDoc) {
        POSITION pos = pDoc->GetFirstViewPosition();
        while (pos && !first) {
            auto* view = dynamic_cast<CView*>(pDoc->GetNextView(pos));
            if (view && view->GetParentFrame() == this)
                first = view;
        }
    }
    if (first && !GetActiveView())
        SetActiveView(first);
    OnUpdateFrameTitle(TRUE);
    if (bMakeVisible)
        ActivateFrame();
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
    BringWindowToTop();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument* doc = GetActiveDocument();
    if (bAddToTitle && doc && (GetStyle() & FWS_ADDTOTITLE))
        SetWindowText(m_strTitle.IsEmpty() ? doc->GetTitle() : doc->GetTitle() + " - " + m_strTitle);
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd)
        return;
    RECT r;
    GetClientRect(&r);
    if (auto* main = qobject_cast<QMainWindow*>(WndImpl::Widget(this))) {
        // The menu bar and the docking bars are the toolkit's; the frame
        // lays out what they leave.
        if (main->layout())
            main->layout()->activate();
        const QRect centre = main->centralWidget()->geometry();
        r = RECT{centre.left(), centre.top(), centre.right() + 1, centre.bottom() + 1};
    } else if (m_pMenuBar && m_pMenuBar->bar && !m_pMenuBar->bar->isHidden()) {
        const int h = m_pMenuBar->bar->sizeHint().height();
        m_pMenuBar->bar->setGeometry(0, 0, r.right, h);
        r.top += h;
    }
    for (CControlBar* bar : m_bars) {
        if (!(bar->GetStyle() & WS_VISIBLE) || bar->IsDockedByToolkit())
            continue;
        const DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
        const bool horz = align == 0 || (align & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM));
        const CSize want = bar->CalcFixedLayout(FALSE, horz);
        if (align & CBRS_ALIGN_BOTTOM) {
            const int h = std::min<int>(want.cy, r.bottom - r.top);
            bar->MoveWindow(r.left, r.bottom - h, r.right - r.left, h, TRUE);
            r.bottom -= h;
        } else if (align & CBRS_ALIGN_LEFT) {
            const int w = std::min<int>(want.cx, r.right - r.left);
            bar->MoveWindow(r.left, r.top, w, r.bottom - r.top, TRUE);
            r.left += w;
        } else if (align & CBRS_ALIGN_RIGHT) {
            const int w = std::min<int>(want.cx, r.right - r.left);
            bar->MoveWindow(r.right - w, r.top, w, r.bottom - r.top, TRUE);
            r.right -= w;
        } else {
            const int h = std::min<int>(want.cy, r.bottom - r.top);
            bar->MoveWindow(r.left, r.top, r.right - r.left, h, TRUE);
            r.top += h;
        }
    }
    m_rectClientArea = r;
    if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST))
        pane->MoveWindow(r.left, r.top, std::max<int>(0, r.right - r.left), std::max<int>(0, r.bottom - r.top), TRUE);
}

void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    if (std::find(m_bars.begin(), m_bars.end(), pBar) == m_bars.end())
        m_bars.push_back(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), pBar), m_bars.end());
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const
{
    for (CControlBar* bar : m_bars)
        if (static_cast<UINT>(bar->GetDlgCtrlID()) == nID)
            return bar;
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    if (!pBar || !pBar->m_hWnd)
        return;
    pBar->ShowBar(bShow);
    RecalcLayout();
}

CWnd* CFrameWnd::GetMessageBar() const { return GetDlgItem(AFX_IDW_STATUS_BAR); }

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID, 0); }

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    const UINT previous = m_nIDLastMessage;
    m_nIDLastMessage = static_cast<UINT>(wParam);
    CWnd* bar = GetMessageBar();
    if (!bar)
        return previous;
    CString text;
    if (wParam != 0)
        text = AfxCommandPrompt(static_cast<UINT>(wParam));
    else if (lParam)
        text = reinterpret_cast<LPCTSTR>(lParam);
    // A status bar keeps its own name; the prompt goes into its first pane.
    if (auto* status = dynamic_cast<CStatusBar*>(bar))
        status->SetPaneText(0, text, TRUE);
    else
        bar->SetWindowText(text);
    bar->UpdateWindow();
    return previous;
}

void CFrameWnd::SetMenu(std::unique_ptr<CMenu> pMenu)
{
    m_pMenu = std::move(pMenu);
    DrawMenuBar();
}

CMenu* CFrameWnd::GetSystemMenu(BOOL bRevert)
{
    if (!m_pSystemMenu || bRevert)
        m_pSystemMenu = std::make_unique<CMenu>();
    return m_pSystemMenu.get();
}

void CFrameWnd::DrawMenuBar()
{
    if (!m_hWnd)
        return;
    const bool wanted = (m_pMenu && m_pMenu->GetMenuItemCount() > 0) ||
                        (m_pSystemMenu && m_pSystemMenu->GetMenuItemCount() > 0);
    if (!wanted) {
        if (m_pMenuBar && m_pMenuBar->bar)
            m_pMenuBar->bar->hide();
        RecalcLayout();
        return;
    }
    if (!m_pMenuBar)
        m_pMenuBar = std::make_unique<MenuBarImpl>();
    if (!m_pMenuBar->bar) {
        m_pMenuBar->bar = new QMenuBar(WndImpl::Widget(this));
        if (auto* main = qobject_cast<QMainWindow*>(WndImpl::Widget(this)))
            main->setMenuBar(m_pMenuBar->bar);
    }
    QMenuBar* bar = m_pMenuBar->bar;
    // The pop-ups of the previous menu may be showing (a command chosen in
    // them changed the menu): they go once the toolkit is done with them.
    for (QAction* action : bar->actions())
        if (QMenu* sub = action->menu())
            sub->deleteLater();
    bar->clear();
    if (m_pMenu) {
        for (const CMenu::Item& item : m_pMenu->Items()) {
            if (item.pSubMenu)
                FillMenu(bar->addMenu(Text(item.strText)), item.pSubMenu.get(), this, WM_COMMAND);
            else if (!(item.nFlags & MF_SEPARATOR)) {
                QAction* action = bar->addAction(Text(item.strText));
                const UINT id = item.nID;
                QObject::connect(action, &QAction::triggered, bar, [this, id] { SendMessage(WM_COMMAND, id, 0); });
            }
        }
    }
    if (m_pSystemMenu && m_pSystemMenu->GetMenuItemCount() > 0)
        FillMenu(bar->addMenu(QStringLiteral("...")), m_pSystemMenu.get(), this, WM_SYSCOMMAND);
    bar->show();
    RecalcLayout();
}

BOOL CFrameWnd::LoadAccelTable(UINT nIDResource)
{
    const std::vector<ACCEL>* table = AfxLoadAccelerators(nIDResource);
    if (!table)
        return FALSE;
    m_accelerators = *table;
    return TRUE;
}

UINT CFrameWnd::FindAccelerator(UINT nVirtKey) const
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    for (const ACCEL& a : m_accelerators) {
        if (a.key != nVirtKey)
            continue;
        if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != control ||
            ((a.fVirt & FALT) != 0) != alt)
            continue;
        return a.cmd;
    }
    return 0;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        if (const UINT cmd = FindAccelerator(static_cast<UINT>(pMsg->wParam))) {
            SendMessage(WM_COMMAND, cmd, 0);
            return TRUE;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (RoutesToApplication())
        if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    return FALSE;
}

void CFrameWnd::UpdateCmdUI()
{
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    OnUpdateFrameTitle(TRUE);
    return 0;
}

void CFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    if (!pState)
        return;
    if (bPreview) {
        m_bInPreview = TRUE;
        pState->pViewActiveOld = GetActiveView();
        pState->hiddenBars.clear();
        for (CControlBar* bar : m_bars) {
            if (bar->GetStyle() & WS_VISIBLE) {
                if (bar->GetDlgCtrlID() == static_cast<int>(AFX_IDW_STATUS_BAR))
                    continue; // the preview writes its page numbers there
                pState->hiddenBars.push_back(bar);
                bar->ShowWindow(SW_HIDE);
            }
        }
        // The client steps aside; the preview view takes its id.
        if (CWnd* pane = GetDlgItem(static_cast<int>(pState->nIDMainPane))) {
            pane->ShowWindow(SW_HIDE);
            pane->SetDlgCtrlID(AFX_IDW_PANE_SAVE);
        }
        pState->bMenuShown = m_pMenuBar && m_pMenuBar->bar && !m_pMenuBar->bar->isHidden();
        if (pState->bMenuShown)
            m_pMenuBar->bar->hide();
        m_lpfnCloseProc = pState->lpfnCloseProc;
    } else {
        m_bInPreview = FALSE;
        m_lpfnCloseProc = nullptr;
        if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_SAVE)) {
            pane->SetDlgCtrlID(static_cast<int>(pState->nIDMainPane));
            pane->ShowWindow(SW_SHOW);
        }
        for (CControlBar* bar : pState->hiddenBars)
            if (std::find(m_bars.begin(), m_bars.end(), bar) != m_bars.end())
                bar->ShowWindow(SW_SHOWNA);
        pState->hiddenBars.clear();
        if (pState->bMenuShown && m_pMenuBar && m_pMenuBar->bar)
            m_pMenuBar->bar->show();
        if (pState->pViewActiveOld && pState->pViewActiveOld->m_hWnd)
            SetActiveView(pState->pViewActiveOld);
    }
    RecalcLayout();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CFrameWnd::OnClose()
{
    // During a preview, closing closes the preview first.
    if (m_lpfnCloseProc) {
        m_lpfnCloseProc(this);
        return;
    }
    if (CDocument* doc = GetActiveDocument()) {
        // The document goes with its last frame.
        int framesOfDoc = 0;
        POSITION pos = doc->GetFirstViewPosition();
        CFrameWnd* last = nullptr;
        while (pos) {
            auto* view = dynamic_cast<CView*>(doc->GetNextView(pos));
            CFrameWnd* f = view ? view->GetParentFrame() : nullptr;
            if (f && f != last) {
                ++framesOfDoc;
                last = f;
            }
        }
        if (framesOfDoc <= 1) {
            // Unsaved changes are not thrown away without asking.
            if (!doc->SaveModified())
                return;
            doc->OnCloseDocument();
            return;
        }
    }
    DestroyWindow();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
}

void CFrameWnd::OnDestroy()
{
    m_pViewActive = nullptr;
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
    CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy()
{
    m_pMenuBar.reset();
    if (m_bAutoDelete)
        delete this;
}
