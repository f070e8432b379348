/*
 * Turns a top-level widget into a frameless tool tip window that shows without activation; a
 * widget with a parent is left as it is.
 */
#include "platform/ui/PopupWindow.h"

#include "platform/ui/WndPrivate.h"

void MakeBorderlessPopup(CWnd* pWnd)
{
    QWidget* w = WndImpl::Widget(pWnd);
    if (!w || w->parentWidget())
        return;
    const bool visible = w->isVisible();
    w->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    // Changing the flags hides a top-level widget.
    if (visible)
        w->show();
}
