// What a dialog template builds: controls of the program's own window
// classes, resizable dialogs whose stretching cells follow the size,
// owner-drawn buttons and the colours a dialog gives its controls.

#include <gtest/gtest.h>

#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"

namespace {

// The template places its controls under these ids, and the tests and the dialog class find them
// by the same ids. kList also serves the second template in this file, which is possible because
// control ids need to differ only within one dialog.
constexpr UINT kTemplate = 9401;
constexpr int kPicker = 5001;
constexpr int kList = 5002;
constexpr int kDrawn = 5003;
constexpr int kLabel = 5004;

// A control of a window class of its own, drawing itself.
class PointPicker : public CWnd {
public:
    // Fills the whole client area with one colour that no other control here uses, so a single
    // pixel read from the window tells whether this method did the painting.
    void OnPaint() override
    {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(0, 200, 0));
    }
    void OnLButtonDown(UINT, CPoint point) override { picked = point; }
    // Starts at a point outside the client area, so a click that never arrives cannot pass for one
    // at the tested position.
    CPoint picked{-1, -1};
};

class DrawnButton : public CButton {
public:
    // Paints through the device context that comes with the draw request and counts the calls, so
    // a test can tell that this class drew the face.
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        ++draws;
        CDC dc;
        dc.Attach(dis->hDC);
        dc.FillSolidRect(&dis->rcItem, RGB(200, 0, 0));
        // The handle belongs to the sender of the request. Without Detach, the destructor of the
        // local CDC would delete it while the sender still needs it.
        dc.Detach();
    }
    int draws = 0;
};

// Joins two ways in which a dialog shapes its controls: the data exchange puts the drawn member in
// place of the template's button, and OnCtlColor chooses the label's colours. Other controls get
// the colours of the base class.
class TemplateDialog : public CDialog {
public:
    TemplateDialog() : CDialog(kTemplate) {}
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kDrawn, drawn); }
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override
    {
        if (pWnd && pWnd->GetDlgCtrlID() == kLabel) {
            pDC->SetTextColor(RGB(0, 0, 255));
            // The caller fills the background with this brush after the method has returned, so
            // the brush has to be a member and not a local object.
            return static_cast<HBRUSH>(yellow.m_hObject);
        }
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    DrawnButton drawn;
    CBrush yellow;
};

[[maybe_unused]] const bool kTemplateRegistered = [] {
    using namespace dlg;
    // Row 0 holds the picker, row 1 the list across both columns, and row 2 the button and the
    // label. Resizable names the stretching rows first and then the columns: here row 1 and column
    // 0.
    return AfxRegisterDialogTemplate(kTemplate, Dialog("模板",
                  {
                      Custom(kPicker,
                             [](CWnd* parent, const DLGITEM& item) -> CWnd* {
                                 auto* p = new PointPicker;
                                 // The control is created under the parent and with the id that
                                 // the item carries; that is what lets GetDlgItem find it later.
                                 p->Create(nullptr, nullptr, item.style, CRect(0, 0, 40, 30), parent, item.id);
                                 return p;
                             })
                          .At(0, 0),
                      List(kList).At(1, 0).Span(1, 2),
                      Button(kDrawn, "").Style(BS_OWNERDRAW).At(2, 0),
                      Label(kLabel, "标签").At(2, 1),
                  })
                                                    .MinSize(300, 200)
                                                    .Resizable({1}, {0}));
}();

class DialogTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The brush comes first because OnCtlColor may hand it out as soon as the label is
        // painted.
        dlg.yellow.CreateSolidBrush(RGB(255, 255, 0));
        ASSERT_TRUE(dlg.CreateDialogWindow());
        dlg.ShowWindow(SW_SHOW);
        // From here on the tests count on the drawn member being bound to the template's button.
        ASSERT_TRUE(dlg.OnInitDialog());
    }

    // Reads one pixel of a window as it looks on the screen, by grabbing it into a bitmap and
    // selecting that into a memory device context. If the grab fails, the result has its top byte
    // set, which no RGB value has, so a comparison with a colour cannot pass by chance.
    static COLORREF PixelOf(CWnd* w, int x, int y)
    {
        CBitmap picture;
        if (!GrabWindow(w, picture))
            return 0xFFFFFFFF;
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&picture);
        const COLORREF c = dc.GetPixel(x, y);
        // The bitmap has to leave the device context before both are destroyed at the end of the
        // function.
        dc.SelectObject(old);
        return c;
    }

    TemplateDialog dlg;
};

TEST_F(DialogTemplateTest, CustomClassControlIsFoundByIdAndDrawsItself)
{
    // The cast succeeds only if the template's own factory function made the control.
    auto* picker = dynamic_cast<PointPicker*>(dlg.GetDlgItem(kPicker));
    ASSERT_NE(picker, nullptr);
    picker->Invalidate();
    picker->UpdateWindow();
    EXPECT_EQ(PixelOf(picker, 3, 3), RGB(0, 200, 0));
    picker->SendMessage(WM_LBUTTONDOWN, 0, MakePointLParam(4, 5));
    EXPECT_EQ(picker->picked, CPoint(4, 5));
}

TEST_F(DialogTemplateTest, ResizingTheDialogGrowsTheStretchingCellsOnly)
{
    CWnd* list = dlg.GetDlgItem(kList);
    CWnd* label = dlg.GetDlgItem(kLabel);
    CRect listBefore;
    CRect labelBefore;
    list->GetClientRect(&listBefore);
    label->GetClientRect(&labelBefore);
    CRect whole;
    dlg.GetClientRect(&whole);
    // The new window size is worked out from the client size. Growth by exactly 100 and 80 can be
    // expected only as long as the dialog's window and client area are equally large.
    dlg.MoveWindow(0, 0, whole.Width() + 100, whole.Height() + 80);
    CRect listAfter;
    CRect labelAfter;
    list->GetClientRect(&listAfter);
    label->GetClientRect(&labelAfter);
    // The list covers the stretching column 0 and stands in row 1, the only stretching row, so it
    // takes the whole gain in both directions. The label in row 2 must keep its height; its width
    // is not compared.
    EXPECT_EQ(listAfter.Width(), listBefore.Width() + 100);
    EXPECT_EQ(listAfter.Height(), listBefore.Height() + 80);
    EXPECT_EQ(labelAfter.Height(), labelBefore.Height());
}

TEST_F(DialogTemplateTest, OwnerDrawnButtonBoundByDdxControlDrawsTheFace)
{
    // Compares addresses: the lookup by id must lead to the member itself, not to a button object
    // made for the template.
    ASSERT_EQ(dlg.GetDlgItem(kDrawn), &dlg.drawn);
    EXPECT_EQ(PixelOf(&dlg.drawn, 4, 4), RGB(200, 0, 0));
    EXPECT_GT(dlg.drawn.draws, 0);
}

TEST_F(DialogTemplateTest, ControlColourFromTheDialogFillsTheLabel)
{
    EXPECT_EQ(PixelOf(dlg.GetDlgItem(kLabel), 1, 1), RGB(255, 255, 0));
}

} // namespace

namespace {

constexpr UINT kAnchored = 9402;

[[maybe_unused]] const bool kAnchoredRegistered = AfxRegisterDialogTemplate(
    kAnchored, dlg::Dialog("", {dlg::List(kList).At(0, 0).Span(1, 2), dlg::OkButton().At(1, 1)}).MinSize(300, 200).Resizable({0}, {0}));

TEST(ResizeDialog, AnAnchoredButtonKeepsItsDistanceToTheRightEdge)
{
    CXTResizeDialog dlg(kAnchored);
    ASSERT_TRUE(dlg.CreateDialogWindow());
    CWnd* ok = dlg.GetDlgItem(IDOK);
    // The button is placed by hand before it is anchored, so the distances to be kept are those of
    // this rectangle and not of its template cell.
    ok->MoveWindow(220, 170, 70, 24);
    ASSERT_TRUE(dlg.SetResize(IDOK, SZ_TOP_RIGHT, SZ_TOP_RIGHT));
    CRect client;
    dlg.GetClientRect(&client);
    dlg.MoveWindow(0, 0, client.Width() + 50, client.Height() + 40);
    CRect r;
    ok->GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    // With both corners tied to the top right, the 50 pixels of extra width move left from 220 to
    // 270 and right from 290 to 340. The 40 pixels of extra height change nothing, so top and
    // bottom stay at 170 and 194.
    EXPECT_EQ(r, CRect(270, 170, 340, 194));
}

// A link label that colours itself by reflection.
class LinkLabel : public CStatic {
public:
    // The control answers the colour request for itself, so the parent dialog needs no code for
    // it. The brush is a member because it is used after the return.
    HBRUSH CtlColor(CDC* pDC, UINT) override
    {
        pDC->SetTextColor(hover ? RGB(255, 0, 0) : RGB(0, 0, 255));
        return static_cast<HBRUSH>(back.m_hObject);
    }
    BOOL hover = FALSE;
    CBrush back;
};

TEST(LinkLabelColours, ReflectedColoursShowAtTheNextRepaint)
{
    CDialog host;
    ASSERT_TRUE(host.CreateDialogWindow());
    LinkLabel link;
    link.back.CreateSolidBrush(RGB(0, 255, 255));
    ASSERT_TRUE(link.Create("www", SS_LEFT | WS_VISIBLE, CRect(0, 0, 80, 20), &host, 77));
    CBitmap first;
    ASSERT_TRUE(GrabWindow(&link, first)); // asks for the colours
    CBitmap second;
    ASSERT_TRUE(GrabWindow(&link, second));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&second);
    // The point lies close to the lower right corner of the 80 by 20 label. The text starts at the
    // left, so the background shows here.
    EXPECT_EQ(dc.GetPixel(78, 18), RGB(0, 255, 255));
    dc.SelectObject(old);
}

} // namespace
