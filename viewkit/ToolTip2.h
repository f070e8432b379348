#pragma once
// The hover tip of the time-scaled diagram, the bar chart and the labour
// curve: a small borderless window next to the mouse showing six short
// texts as two rows of three columns (captions above, values below). The
// view that owns it fills the texts, shows it at a point of its client area
// and hides it when the mouse leaves; the tip does not follow the mouse.

#include "platform/core/String.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Wnd.h"

class CToolTip2 : public CWnd {
    DECLARE_DYNAMIC(CToolTip2)
public:
    CToolTip2();
    ~CToolTip2() override;

    // Creates the tip hidden, owned by pParent, whose client coordinates
    // the show point is given in.
    BOOL Create(CWnd* pParent);
    // Reading order: the first row's three cells, then the second row's.
    // Trailing white space is dropped. Nothing is redrawn.
    void SetTexts(const CString& s1, const CString& s2, const CString& s3, const CString& s4, const CString& s5,
                  const CString& s6);
    // Shows the tip at the point and returns TRUE; FALSE, doing nothing,
    // while a text is empty or the tip is already shown.
    BOOL Show(CPoint point);
    void Hide();

    BOOL IsShown() const { return m_bShown; }
    const CString& GetText(int nIndex) const { return m_texts[nIndex]; }

    // Draws the table into pDC and moves the tip to the stored point, sized
    // to the first column's wider text.
    void DrawAndPlace(CDC* pDC);

    void OnPaint() override;

private:
    CString m_texts[6];
    CWnd* m_pParent = nullptr;
    BOOL m_bShown = FALSE;
    CPoint m_point{0, 0};
    CFont m_font;
};
