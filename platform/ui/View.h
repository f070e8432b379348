#pragma once
// A view: the window that shows a document in a frame. It is the document's
// IDocumentView, so document broadcasts reach OnUpdate; its painting runs
// OnPrepareDC and OnDraw; commands it does not handle go on to its
// document. Views are made by run-time class (DECLARE_DYNCREATE) through a
// creation context and delete themselves when their window is destroyed.

#include "platform/core/Document.h"
#include "platform/ui/Wnd.h"

class CDocTemplate;
class CFrameWnd;
class CPrintInfo;
class CView;

// What a frame needs to build its views and to know its document.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CView : public CWnd, public IDocumentView {
    DECLARE_DYNAMIC(CView)
    DECLARE_MESSAGE_MAP()
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // The first update after creation: OnUpdate(null, 0, null).
    virtual void OnInitialUpdate();
    // The document changed; the default repaints the whole view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    // Scrolling requested from outside the scroll bars (a splitter's shared
    // bars, dragged data). nScrollCode: low byte horizontal, high byte
    // vertical, 0xFF meaning no request on that axis. The default does
    // nothing and returns FALSE.
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd) {}
    // Printing hooks; the default OnPrint draws the view.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo) { return TRUE; }
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {}
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {}
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo) { OnDraw(pDC); }
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CView* pView);

    // A pane of a splitter uses the splitter's shared bar of its column
    // (horizontal) or row (vertical), unless it has a bar of its own.
    CScrollBar* GetScrollBarCtrl(int nBar) const override;

    // The view itself, then its document.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // IDocumentView.
    CRuntimeClass* GetViewRuntimeClass() const override { return GetRuntimeClass(); }
    void OnDocumentUpdate(const void* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDocumentAttached(CDocument* pDocument) override { m_pDocument = pDocument; }
    void OnDocumentClosing() override;

    // Views made with new delete themselves with their window; one on the
    // stack clears this first.
    BOOL m_bAutoDelete = TRUE;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnPaint() override;
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) override;
    void PostNcDestroy() override;
    LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);

protected:
    CDocument* m_pDocument = nullptr;
};

// A view that scrolls its drawing with its own scroll bars through the
// mapping: OnPrepareDC moves the viewport origin by the scroll position.
// A bar shows only while the drawing is larger than the client area along
// it (the other bar's room counted); the wheel scrolls vertically, or
// across with Shift or when there is nothing to scroll vertically.
class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    static const SIZE sizeDefault;

    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CPoint GetScrollPosition() const;
    CSize GetTotalSize() const { return m_totalLog; }
    void ScrollToPosition(POINT pt);
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE) override;
    BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;

protected:
    void UpdateBars();

    int m_nMapMode = MM_TEXT;
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;

private:
    // Showing a bar resizes the view, which updates the bars again.
    bool m_bInsideUpdate = false;
    // Wheel turns smaller than a notch, kept until they add up to one.
    int m_nWheelRest = 0;
};
