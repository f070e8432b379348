#pragma once
// What the tests of the print preview share: the print dialog answered by
// the test and painting the preview until its layout settles.

#include <gtest/gtest.h>

#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Wnd.h"

// The print dialog: keeps the printer it is offered and prints everything,
// to a file when asked to.
class AcceptingPrintDialog : public ICommonDialogProvider {
public:
    AcceptingPrintDialog() : m_previous(SetCommonDialogProvider(this)) {}
    ~AcceptingPrintDialog() override { SetCommonDialogProvider(m_previous); }
    AcceptingPrintDialog(const AcceptingPrintDialog&) = delete;
    AcceptingPrintDialog& operator=(const AcceptingPrintDialog&) = delete;

    BOOL ChooseFile(const FileDialogRequest&, CString&) override { return FALSE; }
    BOOL ChooseFont(LOGFONT&, COLORREF&, DWORD) override { return FALSE; }
    BOOL ChooseColor(COLORREF&) override { return FALSE; }
    BOOL ChoosePrinter(PrintDialogRequest& request) override
    {
        ++asked;
        if (toFile)
            request.flags |= PD_PRINTTOFILE;
        return TRUE;
    }
    int asked = 0;
    bool toFile = false;

private:
    ICommonDialogProvider* m_previous;
};

// Paints until the layout settles: a paint that lays the pages out may show
// or hide the scroll bars, which resizes the view and asks for the next
// paint, as on the screen.
inline void PaintSettled(CWnd* view)
{
    view->Invalidate();
    for (int i = 0; i < 4 && view->GetUpdateRect(nullptr); ++i)
        view->UpdateWindow();
    ASSERT_FALSE(view->GetUpdateRect(nullptr)) << "the layout settles";
}
