// The colour button: its size, the palette it opens, and the messages its
// dialog hears, driven through the same input road as a user's.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/SystemMetrics.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/SyntheticInput.h"
#include "tests/ui/Canvas.h"
#include "viewkit/ColourPaletteWnd.h"
#include "viewkit/ColourPicker.h"

namespace {

constexpr UINT kPickerId = 77;

// One message as the dialog received it: the message number, the colour carried in wParam and the
// control id carried in lParam. Equality covers all three, so a test can compare a whole log with
// the expected sequence, order included.
struct Notification {
    UINT message;
    COLORREF colour;
    LPARAM id;
    bool operator==(const Notification& o) const { return message == o.message && colour == o.colour && id == o.id; }
};

// Lets a failed comparison print the message as an offset from WM_USER and the colour in hex. The
// stream goes back to decimal before the id, so kPickerId reads as 77 and not as 4d.
std::ostream& operator<<(std::ostream& os, const Notification& n)
{
    return os << "{WM_USER+" << (n.message - WM_USER) << ", 0x" << std::hex << n.colour << std::dec << ", " << n.id
              << "}";
}

// A dialog stand-in that keeps what the picker tells it.
class RecordingParent : public CWnd {
public:
    std::vector<Notification> log;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The range test takes the colour messages as one unbroken block of numbers that starts at
        // WM_COLOUR_SELCHANGE and ends at WM_COLOUR_SELENDCANCEL. A message numbered outside these
        // two would be missing from the log.
        if (message >= WM_COLOUR_SELCHANGE && message <= WM_COLOUR_SELENDCANCEL)
            log.push_back({message, static_cast<COLORREF>(wParam), lParam});
        // The log only listens: logged messages still go on to the normal handling, as they would
        // in a real dialog.
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The system colour dialog, answered by the test.
class ScriptedColourDialog : public ICommonDialogProvider {
public:
    // Installs itself for its own lifetime and keeps the provider it displaced, which the
    // destructor puts back. Two of these alive at once must therefore end in reverse order, as
    // nested scopes do.
    ScriptedColourDialog() : m_previous(SetCommonDialogProvider(this)) {}
    ~ScriptedColourDialog() override { SetCommonDialogProvider(m_previous); }
    BOOL ChooseFile(const FileDialogRequest&, CString&) override { return FALSE; }
    BOOL ChooseFont(LOGFONT&, COLORREF&, DWORD) override { return FALSE; }
    BOOL ChoosePrinter(PrintDialogRequest&) override { return FALSE; }
    BOOL ChooseColor(COLORREF& color) override
    {
        // The proposed colour is noted before the answer is looked at, so a cancelled dialog
        // leaves a record too. On cancel the caller's colour is not touched.
        shown.push_back(color);
        if (!answer)
            return FALSE;
        color = chosen;
        return TRUE;
    }
    bool answer = true;
    COLORREF chosen = 0;
    std::vector<COLORREF> shown;

private:
    ICommonDialogProvider* m_previous;
};

// The synthetic mouse works in screen coordinates while the palette gives its cells in client
// coordinates, so the centre is converted through the window that owns the rectangle.
CPoint ScreenCentre(CWnd* pWnd, const CRect& client)
{
    CPoint pt = client.CenterPoint();
    pWnd->ClientToScreen(&pt);
    return pt;
}

class ColourPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "dialog", WS_POPUP | WS_VISIBLE, RECT{100, 100, 500, 400}, nullptr, 0));
    }
    void TearDown() override
    {
        // A palette left open ends like a user's Esc.
        if (auto* palette = OpenPalette())
            palette->SendMessage(WM_KEYDOWN, VK_ESCAPE);
        // Takes the child button's window down with the parent, while both C++ objects are still
        // alive.
        parent.DestroyWindow();
    }
    void MakePicker(const RECT& rect = RECT{10, 10, 60, 30})
    {
        ASSERT_TRUE(picker.Create("", WS_CHILD | WS_VISIBLE, rect, &parent, kPickerId));
    }
    // Finds the palette through the mouse capture, which an open palette holds. The cast gives
    // null both when no window has the capture and when some other window has it, so null means
    // that no palette is open.
    static CColourPaletteWnd* OpenPalette() { return dynamic_cast<CColourPaletteWnd*>(CWnd::GetCapture()); }

    RecordingParent parent;
    CColourPicker picker;
};

TEST_F(ColourPickerTest, ButtonTakesTheArrowBoxHeightAndKeepsItsPlace)
{
    struct Case {
        const char* name;
        RECT rect;
        CRect expected; // in the parent's client coordinates
    };
    // The arrow box is 16 pixels (scroll thumb) with 2-pixel edges.
    const Case cases[] = {
        {"small button widens to twice the arrow box", {10, 10, 20, 15}, CRect(10, 10, 46, 30)},
        {"wide button keeps its width", {30, 50, 130, 90}, CRect(30, 50, 130, 70)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CColourPicker button;
        ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, c.rect, &parent, 5));
        CRect rect;
        button.GetWindowRect(&rect);
        // GetWindowRect answers in screen coordinates, and the expected rectangles are relative to
        // the parent.
        parent.ScreenToClient(&rect);
        EXPECT_EQ(rect, c.expected);
        // The arrow box is 16 pixels square, 2 pixels in from the right edge. For the widened
        // button, 36 pixels wide, that is (18,2)-(34,18); for the 100-pixel one it is
        // (82,2)-(98,18).
        EXPECT_EQ(button.GetArrowRect(), CRect(c.expected.Width() - 18, 2, c.expected.Width() - 2, 18));
        EXPECT_EQ(button.GetXButtonStyle(), 64u);
        button.DestroyWindow();
    }
}

TEST_F(ColourPickerTest, ClickOpensThePaletteAtTheButtonsBottomLeft)
{
    MakePicker();
    // A COLORREF holds blue, green and red from the high byte down, so 0x00FF00 is green, 0xFF0000
    // is blue and 0x0000FF would be red.
    picker.SetColour(0x00FF00);
    picker.Click();
    CColourPaletteWnd* palette = OpenPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(picker.IsActive());
    CRect button;
    picker.GetWindowRect(&button);
    // Both sides are screen coordinates. The parent sits at (100,100) and the button at
    // (10,10)-(60,30) inside it, so the palette's corner is expected at (110,130).
    EXPECT_EQ(palette->GetPaletteRect().TopLeft(), CPoint(button.left, button.bottom));
    EXPECT_EQ(palette->GetChosenSel(), 27); // "Bright green"
    // Opening sends a single message with the colour the button already has; no selection change
    // is reported until the mouse moves over a cell.
    EXPECT_EQ(parent.log, (std::vector<Notification>{{WM_COLOUR_DROPDOWN, 0x00FF00, kPickerId}}));
}

TEST_F(ColourPickerTest, AcceptingAColourSendsCloseUpThenSelEndOk)
{
    MakePicker();
    picker.SetColour(0x00FF00);
    picker.Click();
    CColourPaletteWnd* palette = OpenPalette();
    ASSERT_NE(palette, nullptr);
    const CPoint blue = ScreenCentre(palette, palette->GetCellRect(13));
    // The move alone makes cell 13 current and sends WM_COLOUR_SELCHANGE; the release then accepts
    // it. No button press is needed on the palette itself.
    SynthMouseMove(blue);
    SynthButtonUp(MouseButton::Left, blue);

    EXPECT_EQ(OpenPalette(), nullptr);
    EXPECT_FALSE(picker.IsActive());
    EXPECT_EQ(picker.GetColour(), 0xFF0000u);
    // The order matters to a dialog: the close-up comes before the final verdict, and both already
    // carry the accepted colour. The hover reports blue as well, because tracking is on unless a
    // test turns it off.
    EXPECT_EQ(parent.log, (std::vector<Notification>{{WM_COLOUR_DROPDOWN, 0x00FF00, kPickerId},
                                                      {WM_COLOUR_SELCHANGE, 0xFF0000, kPickerId},
                                                      {WM_COLOUR_CLOSEUP, 0xFF0000, kPickerId},
                                                      {WM_COLOUR_SELENDOK, 0xFF0000, kPickerId}}));
}

TEST_F(ColourPickerTest, CancellingRestoresTheOpeningColourWhetherTrackingOrNot)
{
    struct Case {
        const char* name;
        BOOL track;
        bool escape; // else a release outside the palette
        COLORREF whileOpen;
    };
    // Tracking decides what GetColour returns while the palette is open: the hovered black when
    // on, the opening green when off. Both ways of cancelling must end in green either way.
    const Case cases[] = {
        {"Esc, tracking", TRUE, true, 0x000000},
        {"Esc, not tracking", FALSE, true, 0x00FF00},
        {"release outside, tracking", TRUE, false, 0x000000},
        {"release outside, not tracking", FALSE, false, 0x00FF00},
    };
    MakePicker();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One picker serves all four cases, so the log, colour and tracking flag are set anew each
        // time. The log is cleared before SetColour, so the count of four below also shows that
        // SetColour by itself tells the parent nothing.
        parent.log.clear();
        picker.SetColour(0x00FF00);
        picker.SetTrackSelection(c.track);
        picker.Click();
        CColourPaletteWnd* palette = OpenPalette();
        ASSERT_NE(palette, nullptr);
        SynthMouseMove(ScreenCentre(palette, palette->GetCellRect(0))); // black
        EXPECT_EQ(picker.GetColour(), c.whileOpen);
        if (c.escape) {
            SynthKeyDown(VK_ESCAPE);
            SynthKeyUp(VK_ESCAPE);
        } else {
            const CRect rect = palette->GetPaletteRect();
            // Five pixels beyond the bottom right corner. The release still reaches the palette
            // because it holds the capture, and it counts as a cancel since no cell lies there.
            SynthButtonUp(MouseButton::Left, CPoint(rect.right + 5, rect.bottom + 5));
        }
        EXPECT_EQ(OpenPalette(), nullptr);
        EXPECT_EQ(picker.GetColour(), 0x00FF00u);
        ASSERT_EQ(parent.log.size(), 4u);
        // The opening colour is already back when the close-up is sent, so a dialog that repaints
        // on it does not show the hovered black.
        EXPECT_EQ(parent.log[2], (Notification{WM_COLOUR_CLOSEUP, 0x00FF00, kPickerId}));
        EXPECT_EQ(parent.log[3], (Notification{WM_COLOUR_SELENDCANCEL, 0x00FF00, kPickerId}));
    }
}

TEST_F(ColourPickerTest, CustomBoxAsksTheSystemColourDialog)
{
    struct Case {
        const char* name;
        bool answer;
        UINT endMessage;
        COLORREF result;
    };
    const Case cases[] = {
        {"dialog OK takes its colour", true, WM_COLOUR_SELENDOK, 0x123456},
        {"dialog cancelled keeps the old colour", false, WM_COLOUR_SELENDCANCEL, 0x00FF00},
    };
    MakePicker();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case so that the record of shown colours starts empty; it has to
        // exist before the release below, which is what opens the colour dialog.
        ScriptedColourDialog dialog;
        dialog.answer = c.answer;
        dialog.chosen = 0x123456;
        parent.log.clear();
        picker.SetColour(0x00FF00);
        picker.Click();
        CColourPaletteWnd* palette = OpenPalette();
        ASSERT_NE(palette, nullptr);
        const CPoint custom = ScreenCentre(palette, palette->GetCustomBoxRect());
        SynthMouseMove(custom);
        // Without this check, a move that missed the box would make the release a cancel, and the
        // second case could go wrong for another reason than the one it tests.
        ASSERT_EQ(palette->GetCurrentSel(), CColourPaletteWnd::kCustomBox);
        SynthButtonUp(MouseButton::Left, custom);

        // The colour dialog is asked once and starts from the button's colour, in both cases.
        EXPECT_EQ(dialog.shown, (std::vector<COLORREF>{0x00FF00}));
        EXPECT_EQ(OpenPalette(), nullptr);
        EXPECT_EQ(picker.GetColour(), c.result);
        ASSERT_FALSE(parent.log.empty());
        // The last message gives the verdict; the ones before it are left open here.
        EXPECT_EQ(parent.log.back(), (Notification{c.endMessage, c.result, kPickerId}));
    }
}

TEST_F(ColourPickerTest, PaletteNearTheScreenEdgesStaysOnScreen)
{
    struct Case {
        const char* name;
        RECT parentRect; // screen
        bool above;      // opens above the button
        bool shiftedLeft;
    };
    const Case cases[] = {
        {"room below", {100, 100, 400, 200}, false, false},
        {"near the bottom opens above the button", {100, 700, 400, 760}, true, false},
        {"near the right edge moves left", {950, 100, 1020, 200}, false, true},
    };
    // Fixes the screen size for the whole loop, so the edges do not depend on the machine running
    // the test; the 1024 expected below is this width.
    const CScreenSizeScope screen(1024, 768);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingParent host;
        // The button lies 10 pixels inside its host. At host top 700 its bottom is at 730, and
        // even the bare grid of 94 pixels would end at 824, below 768. At host left 950 its left
        // is at 960, and the grid's 148 pixels would end at 1108, past 1024.
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, c.parentRect, nullptr, 0));
        CColourPicker button;
        ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 30}, &host, 9));
        button.Click();
        CColourPaletteWnd* palette = OpenPalette();
        ASSERT_NE(palette, nullptr);
        CRect rect;
        palette->GetWindowRect(&rect);
        EXPECT_EQ(rect, palette->GetPaletteRect());
        CRect b;
        button.GetWindowRect(&b);
        if (c.above)
            EXPECT_EQ(rect.bottom, b.top);
        else
            EXPECT_EQ(rect.top, b.bottom);
        if (c.shiftedLeft)
            EXPECT_EQ(rect.right, 1024);
        else
            EXPECT_EQ(rect.left, b.left);
        // Closes the palette before its host goes, so the next case starts with the capture free.
        palette->SendMessage(WM_KEYDOWN, VK_ESCAPE);
        host.DestroyWindow();
    }
}

TEST_F(ColourPickerTest, SelectionModeOneEditsTheTextColour)
{
    MakePicker();
    picker.SetBkColour(0x111111);
    // The mode chooses which of two stored colours GetColour and SetColour work on: 1 the text
    // colour, 2 the background. Changing the mode moves no colour, so the background set
    // beforehand is still 0x111111 when mode 2 reads it.
    picker.SetSelectionMode(1);
    picker.SetColour(0x222222);
    EXPECT_EQ(picker.GetColour(), 0x222222u);
    EXPECT_EQ(picker.GetTextColour(), 0x222222u);
    EXPECT_EQ(picker.GetBkColour(), 0x111111u);
    picker.SetSelectionMode(2);
    EXPECT_EQ(picker.GetColour(), 0x111111u);
}

TEST_F(ColourPickerTest, NullTextsRemoveTheDefaultAndCustomBoxes)
{
    MakePicker();
    // The texts are cleared before the click, so the palette is laid out without the two boxes
    // from the start.
    picker.SetDefaultText(nullptr);
    picker.SetCustomText(nullptr);
    picker.SetColour(CLR_DEFAULT);
    picker.Click();
    CColourPaletteWnd* palette = OpenPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->GetDefaultBoxRect().IsRectEmpty());
    EXPECT_TRUE(palette->GetCustomBoxRect().IsRectEmpty());
    // Only the grid and its margins: 8 x 18 + 4 by 5 x 18 + 4.
    EXPECT_EQ(palette->GetPaletteRect().Size(), CSize(148, 94));
    // Automatic without its box is no cell at all.
    EXPECT_EQ(palette->GetChosenSel(), CColourPaletteWnd::kNoCell);
}

// Runs during static initialisation, so the template is known before the first test asks for
// dialog 9018. The variable exists just to carry the call.
[[maybe_unused]] const bool kColoursRegistered =
    AfxRegisterDialogTemplate(9018, dlg::Dialog("colours", {dlg::Button(1018, "").Style(BS_OWNERDRAW).At(0, 0)}));

TEST_F(ColourPickerTest, DialogSubclassesItsButtonAndExchangesTheColour)
{
    CDialog dialog(9018);
    ASSERT_TRUE(dialog.CreateDialogWindow());
    CColourPicker button;
    // Attaches the C++ object to a control the template has already made. The button must take the
    // arrow box height this way too, hence the 20 pixels checked below.
    ASSERT_TRUE(button.SubclassDlgItem(1018, &dialog));
    EXPECT_EQ(dialog.GetDlgItem(1018), &button);
    EXPECT_EQ(button.GetButtonStyle(), BS_OWNERDRAW);
    CRect rect;
    button.GetWindowRect(&rect);
    EXPECT_EQ(rect.Height(), 20);

    COLORREF colour = 0x3366CC;
    // FALSE copies from the variable to the control, TRUE from the control back to the variable.
    // The colour is changed in between, so the second exchange cannot pass on a value left over
    // from the first.
    CDataExchange load(&dialog, FALSE);
    DDX_ColourPicker(&load, 1018, colour);
    EXPECT_EQ(button.GetColour(), 0x3366CCu);
    button.SetColour(0x00FFFF);
    CDataExchange save(&dialog, TRUE);
    DDX_ColourPicker(&save, 1018, colour);
    EXPECT_EQ(colour, 0x00FFFFu);

    // The dialog's click reaches the button, which opens its palette.
    EXPECT_TRUE(dialog.ClickButton(1018));
    CColourPaletteWnd* palette = OpenPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(button.IsActive());
    // Return accepts without any mouse move, so the colour stays the one set before the click.
    palette->SendMessage(WM_KEYDOWN, VK_RETURN);
    EXPECT_FALSE(button.IsActive());
    EXPECT_EQ(button.GetColour(), 0x00FFFFu);
    dialog.DestroyWindow();
}

TEST_F(ColourPickerTest, ButtonShowsItsColourBesideTheArrow)
{
    struct Case {
        const char* name;
        COLORREF colour;
        UINT state;
        COLORREF shown;
    };
    const Case cases[] = {
        {"a colour", 0x3366CC, 0, 0x3366CC},
        {"automatic shows the button face", CLR_DEFAULT, 0, GetSysColor(COLOR_3DFACE)},
        {"disabled shows the button face", 0x3366CC, ODS_DISABLED, GetSysColor(COLOR_3DFACE)},
    };
    MakePicker(RECT{10, 10, 70, 30});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picker.SetColour(c.colour);
        // As large as the button, and filled with a colour that no case expects, so a pixel left
        // unpainted cannot pass as a shown colour.
        Canvas canvas(60, 20, RGB(1, 2, 3));
        DRAWITEMSTRUCT dis{ODT_BUTTON, kPickerId, 0, ODA_DRAWENTIRE, c.state, picker.m_hWnd, canvas.dc.m_hDC,
                           RECT{0, 0, 60, 20}, 0};
        // Draws straight into the canvas from a hand-made request; the state in it, not the
        // window's own, is what makes the button look disabled.
        picker.DrawItem(&dis);
        // Inside the sunken edge, left of the arrow box (42..58).
        EXPECT_EQ(canvas.At(5, 10), c.shown);
        EXPECT_EQ(canvas.At(38, 10), c.shown);
        EXPECT_NE(canvas.At(50, 10), c.shown);
        EXPECT_NE(canvas.At(0, 0), c.shown); // the edge
    }
}

TEST_F(ColourPickerTest, ClosingTheDialogWithThePaletteOpenClosesThePalette)
{
    {
        // What goes away here is the button object, at the end of this block, while its palette is
        // open. The parent window lives on until TearDown.
        CColourPicker button;
        ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 30}, &parent, 3));
        button.Click();
        ASSERT_NE(OpenPalette(), nullptr);
        // Drops the message sent by the opening, so whatever the log holds later came from the
        // destruction.
        parent.log.clear();
    }
    // The palette went with its button, quietly.
    EXPECT_EQ(OpenPalette(), nullptr);
    EXPECT_TRUE(parent.log.empty());
    // The palette had its corner at (110,130), so this point was inside it; finding no palette
    // there shows that the window is gone and not merely without the capture.
    CWnd* top = CWnd::WindowFromPoint(CPoint(115, 145));
    EXPECT_EQ(dynamic_cast<CColourPaletteWnd*>(top), nullptr);
}

} // namespace
