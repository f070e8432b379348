// Templates written with the builders: group boxes around their own grids,
// initial flags, the OK/Cancel row, radio groups, spin pairs, tab order, and
// the templates that registration refuses.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Dialog.h"

namespace {

// The registered template and the lookups in the tests share these ids, which is how a test finds
// an item again with GetDlgItem. The control ids must stay different from one another, since
// registration refuses a template that names one id twice.
constexpr UINT kGroupDialog = 9501;
constexpr UINT kTimeGroup = 1500;
constexpr UINT kStartLabel = 1263;
constexpr UINT kStart = 1022;
constexpr UINT kStarted = 1261;
constexpr UINT kName = 1012;
constexpr UINT kWbs = 1014;
constexpr UINT kCode = 1179;
constexpr UINT kPlanned = 1031;
constexpr UINT kPlannedSpin = 1034;

// Registering in the initialiser of a namespace-scope constant puts the template in place before
// any test runs, so a fixture can construct a dialog from its number alone. The constant itself is
// not read again, hence the attribute.
[[maybe_unused]] const bool kGroupRegistered = [] {
    using namespace dlg;
    // Rows 0 to 3 use columns 0 to 2. The group takes row 1 across all three columns, and the
    // cells inside it count from (0, 0) again in a grid of their own, so they do not clash with
    // the outer cells of the same numbers. The button row is given no cell.
    return AfxRegisterDialogTemplate(kGroupDialog, Dialog("工作信息", {
                                                                          Label("名称:").At(0, 0),
                                                                          Edit(kName).At(0, 1),
                                                                          Edit(kCode).At(0, 2).Disabled(),
                                                                          Group(kTimeGroup, "时间信息",
                                                                                {
                                                                                    Label(kStartLabel, "ES").At(0, 0),
                                                                                    Date(kStart).At(0, 1),
                                                                                    Check(kStarted, "").At(0, 2),
                                                                                })
                                                                              .At(1, 0)
                                                                              .Span(1, 3),
                                                                          SpinEdit(kPlanned, kPlannedSpin).At(2, 1),
                                                                          Label("WBS编码").At(3, 0),
                                                                          Edit(kWbs).At(3, 1).Hidden().Disabled(),
                                                                          ButtonRow(),
                                                                      }));
}();

// Gives a control's rectangle in the dialog's client coordinates, so that places of different
// controls can be compared. GetWindowRect answers in screen coordinates, hence the conversion. The
// control is used without a null check: nID must name an item of the dialog.
CRect PlaceOf(const CDialog& dlg, UINT nID)
{
    CRect r;
    dlg.GetDlgItem(static_cast<int>(nID))->GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    return r;
}

// Builds a new dialog for each test, because gtest makes a new fixture object each time. Tests may
// therefore move, hide or fill controls without disturbing one another.
class DialogTemplateBuilderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so no test looks up
        // controls in a dialog that was not created.
        ASSERT_TRUE(dlg.CreateDialogWindow());
        // Showing the dialog must not reveal the item marked Hidden; the test of the initial flags
        // looks at it after this call.
        dlg.ShowWindow(SW_SHOW);
    }
    CDialog dlg{kGroupDialog};
};

TEST_F(DialogTemplateBuilderTest, TheGroupBoxFramesItsThreeControlsBelowItsCaption)
{
    const CRect box = PlaceOf(dlg, kTimeGroup);
    for (UINT id : {kStartLabel, kStart, kStarted}) {
        const CRect inner = PlaceOf(dlg, id);
        CRect both;
        // The union equals the box only if the inner rectangle sticks out on no side, so one
        // comparison covers all four edges. An empty inner rectangle would pass too, since
        // UnionRect ignores empty ones, and so emptiness is checked separately.
        both.UnionRect(&box, &inner);
        EXPECT_EQ(both, box) << id;
        EXPECT_GT(inner.top, box.top + 8) << id; // under the caption
        EXPECT_FALSE(inner.IsRectEmpty()) << id;
    }
    // The group spans the three columns of the rows around it.
    EXPECT_LE(box.left, PlaceOf(dlg, kName).left - 1);
    // The code edit stands in column 2, the last one that Span(1, 3) covers, so the box must reach
    // at least its right edge. On the left the box must start before the name edit, which stands
    // in column 1.
    EXPECT_GE(box.right, PlaceOf(dlg, kCode).right);
}

// Covers three combinations: kWbs is hidden and disabled, kCode is disabled but visible, and kName
// has neither flag. Checking both properties shows that disabling an item does not hide it.
TEST_F(DialogTemplateBuilderTest, HiddenAndDisabledItemsAreSoAfterCreationAndShowing)
{
    CWnd* wbs = dlg.GetDlgItem(kWbs);
    CWnd* code = dlg.GetDlgItem(kCode);
    EXPECT_FALSE(wbs->IsWindowVisible());
    EXPECT_FALSE(wbs->IsWindowEnabled());
    EXPECT_TRUE(code->IsWindowVisible());
    EXPECT_FALSE(code->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(kName)->IsWindowEnabled());
}

TEST_F(DialogTemplateBuilderTest, ShowingHidingOrMovingOneControlLeavesTheOthersInPlace)
{
    // Both places are read before anything changes. The first is the reference for a control
    // nobody touches, the second is the target for the moved edit.
    const CRect name = PlaceOf(dlg, kName);
    const CRect start = PlaceOf(dlg, kStart);
    dlg.GetDlgItem(kWbs)->ShowWindow(SW_SHOW);
    dlg.GetDlgItem(kCode)->ShowWindow(SW_HIDE);
    // An editor moved onto another's place, as grid dialogs do at start.
    dlg.GetDlgItem(kPlanned)->MoveWindow(&start);
    // The date control gives way only after its rectangle has been handed to the planned edit.
    // Hiding it must not make the layout close the gap or send the moved edit back to its own cell
    // (2, 1).
    dlg.GetDlgItem(kStart)->ShowWindow(SW_HIDE);
    dlg.UpdateWindow();
    EXPECT_EQ(PlaceOf(dlg, kName), name);
    EXPECT_EQ(PlaceOf(dlg, kPlanned), start);
    EXPECT_TRUE(dlg.GetDlgItem(kWbs)->IsWindowVisible());
}

TEST_F(DialogTemplateBuilderTest, TheButtonRowHoldsOkAndCancelAtTheBottomRight)
{
    EXPECT_EQ(dlg.GetDlgItemText(IDOK), CString("确定(&O)"));
    EXPECT_EQ(dlg.GetDlgItemText(IDCANCEL), CString("取消(&C)"));
    EXPECT_EQ(dlg.GetDefID(), static_cast<UINT>(IDOK));
    const CRect ok = PlaceOf(dlg, IDOK);
    const CRect cancel = PlaceOf(dlg, IDCANCEL);
    // kWbs stands in row 3, the last row given with At, so a button top at or below its bottom
    // puts the buttons under the whole grid. The edit is hidden, yet its rectangle can still be
    // read.
    EXPECT_GE(ok.top, PlaceOf(dlg, kWbs).bottom);
    EXPECT_EQ(ok.top, cancel.top);
    EXPECT_LT(ok.right, cancel.left);
    CRect client;
    dlg.GetClientRect(&client);
    // Up to 10 pixels of margin are allowed between Cancel and the right edge of the client area.
    EXPECT_GE(cancel.right, client.right - 10);
}

TEST_F(DialogTemplateBuilderTest, TheSpinTakesTheEditBeforeItAsBuddyAndSitsAgainstIt)
{
    // The cast gives null both for a missing control and for one of another class, so the
    // assertion that follows covers both cases.
    auto* spin = dynamic_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(kPlannedSpin));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->GetBuddy(), dlg.GetDlgItem(kPlanned));
    const CRect edit = PlaceOf(dlg, kPlanned);
    const CRect arrows = PlaceOf(dlg, kPlannedSpin);
    // The right edge of a rectangle is exclusive, so equal values mean that the arrows touch the
    // edit with neither gap nor overlap.
    EXPECT_EQ(arrows.left, edit.right);
    EXPECT_EQ(arrows.Width(), 16);
    spin->SetRange32(1, 5000);
    // Setting the position of the spin must write the number into its buddy as text; the edit
    // itself is never written to here.
    spin->SetPos(12);
    EXPECT_EQ(dlg.GetDlgItemText(kPlanned), CString("12"));
}

TEST_F(DialogTemplateBuilderTest, TabGoesThroughTheEnabledVisibleStopsInTemplateOrder)
{
    // This is the template's order without the items that Tab passes over: the disabled kCode, the
    // hidden and disabled kWbs, the labels, the group box and the spin. The two controls inside
    // the group take their turn where the group stands among the outer items.
    CWnd* const order[] = {dlg.GetDlgItem(kName), dlg.GetDlgItem(kStart), dlg.GetDlgItem(kStarted),
                           dlg.GetDlgItem(kPlanned), dlg.GetDlgItem(IDOK), dlg.GetDlgItem(IDCANCEL)};
    // A null start asks for the first stop of the dialog.
    EXPECT_EQ(dlg.GetNextDlgTabItem(nullptr), order[0]);
    for (std::size_t i = 0; i < std::size(order); ++i) {
        // The remainder closes the ring. With six stops, i = 5 gives (5 + 1) % 6 = 0, so Tab on
        // Cancel leads back to the name edit; the backward check then goes from the name edit to
        // Cancel.
        EXPECT_EQ(dlg.GetNextDlgTabItem(order[i]), order[(i + 1) % std::size(order)]) << i;
        EXPECT_EQ(dlg.GetNextDlgTabItem(order[(i + 1) % std::size(order)], TRUE), order[i]) << i;
    }
}

// Radio buttons that follow one another are one group; anything between
// two runs starts a new one.
constexpr UINT kRadioDialog = 9502;

// The six buttons form three runs: 1 and 2, 3 and 4, 5 and 6. The label parts the first two, while
// WS_GROUP on 5 starts the third with nothing in between. Ids 1 and 2 are also the values of IDOK
// and IDCANCEL, so a button row cannot be added here without renumbering.
[[maybe_unused]] const bool kRadioRegistered = [] {
    using namespace dlg;
    return AfxRegisterDialogTemplate(kRadioDialog, Dialog("radio", {
                                                                       Radio(1, "a").At(0, 0),
                                                                       Radio(2, "b").At(0, 1),
                                                                       Label("or").At(1, 0),
                                                                       Radio(3, "c").At(2, 0),
                                                                       Radio(4, "d").At(2, 1),
                                                                       Radio(5, "e").At(3, 0).Style(WS_GROUP),
                                                                       Radio(6, "f").At(3, 1),
                                                                   }));
}();

TEST(DialogTemplateRadios, ARunOfRadioButtonsIsOneGroup)
{
    CDialog dlg(kRadioDialog);
    ASSERT_TRUE(dlg.CreateDialogWindow());
    // One button of each run is clicked. If two runs were joined, the later click would clear the
    // earlier one and the table below would not match.
    for (int id : {2, 3, 5})
        static_cast<CButton*>(dlg.GetDlgItem(id))->Click();
    const struct {
        int id;
        UINT checked;
    } expected[] = {{1, 0}, {2, 1}, {3, 1}, {4, 0}, {5, 1}, {6, 0}};
    for (const auto& e : expected)
        EXPECT_EQ(dlg.IsDlgButtonChecked(e.id), e.checked) << e.id;
    // Clicking 1 must clear 2, its neighbour in the run, and leave 3 in the next run checked.
    static_cast<CButton*>(dlg.GetDlgItem(1))->Click();
    EXPECT_EQ(dlg.IsDlgButtonChecked(2), 0u);
    EXPECT_EQ(dlg.IsDlgButtonChecked(3), 1u);
}

TEST(DialogTemplateRegistration, TemplatesWithOneIdTwiceOrTwoItemsInOneCellAreRefusedNamingTheDialog)
{
    using namespace dlg;
    // Ids are compared across the whole dialog, cells only within one grid: Edit(11) clashes
    // inside and outside a group, while the group's own cell (0, 0) does not clash with the outer
    // one. For overlapping spans, Grid(14) at (0, 0) with Span(3, 2) covers rows 0 to 2 and
    // columns 0 to 1, so it meets the label at (2, 1).
    const struct {
        const char* name;
        DLGTEMPLATE t;
        // The expected text after the common prefix. An item without an id is named by its kind
        // and cell, and -1 is what the message shows for a cell that was never set.
        const char* reason;
    } cases[] = {
        {"one id twice", Dialog("", {Edit(10).At(0, 0), Combo(10).At(0, 1)}), "control id 10 is named twice"},
        {"an id inside a group and outside",
         Dialog("", {Group("g", {Edit(11).At(0, 0)}).At(0, 0), Edit(11).At(1, 0)}), "control id 11 is named twice"},
        {"an id in a button row", Dialog("", {Button(IDOK, "x").At(0, 0), ButtonRow()}),
         "control id 1 is named twice"},
        {"two items in one cell", Dialog("", {Edit(12).At(1, 1), Edit(13).At(1, 1)}),
         "id 12 and id 13 share cell (1, 1)"},
        {"spans that overlap", Dialog("", {Grid(14).At(0, 0).Span(3, 2), Label("x").At(2, 1)}),
         "id 14 and static item at (2, 1) share cell (2, 1)"},
        {"two items in one cell of a group",
         Dialog("", {Group("g", {Check(15, "a").At(0, 0), Check(16, "b").At(0, 0)}).At(0, 0)}),
         "id 15 and id 16 share cell (0, 0)"},
        {"an item without a cell", Dialog("", {Edit(17).At(0, 0), Edit(18)}), "id 18 has no cell"},
        {"a group without a cell", Dialog("", {Group("g", {Edit(19).At(0, 0)})}), "group at (-1, -1) has no cell"},
        {"an empty span", Dialog("", {Edit(20).At(0, 0).Span(0, 1)}), "id 20 spans no cell"},
    };
    // One number serves all the cases, because a refused template must leave nothing registered
    // under it. The expected message below spells the number out, so the two have to change
    // together.
    constexpr UINT kRefused = 9599;
    for (const auto& c : cases) {
        CString error;
        EXPECT_FALSE(AfxRegisterDialogTemplate(kRefused, c.t, &error)) << c.name;
        EXPECT_EQ(std::string(error), std::string("Dialog template 9599 refused: ") + c.reason) << c.name;
        EXPECT_EQ(AfxFindDialogTemplate(kRefused), nullptr) << c.name;
    }
}

constexpr UINT kLabelsDialog = 9503;

[[maybe_unused]] const bool kLabelsRegistered = AfxRegisterDialogTemplate(
    kLabelsDialog,
    dlg::Dialog("", {dlg::Label("a").At(0, 0), dlg::Label("b").At(0, 1), dlg::Edit(30).At(1, 0).Span(1, 3),
                     dlg::ButtonRow()}));

TEST(DialogTemplateRegistration, LabelsShareTheStaticIdAndAButtonRowGoesBelowEverything)
{
    ASSERT_TRUE(kLabelsRegistered);
    const DLGTEMPLATE* registered = AfxFindDialogTemplate(kLabelsDialog);
    ASSERT_NE(registered, nullptr);
    // The button row was listed last, so it is the last item. Rows 0 and 1 are taken, which puts
    // it in row 2, and it is as wide as the grid: the edit's Span(1, 3) makes three columns
    // although the labels fill only two.
    const DLGITEM& row = registered->items.back();
    EXPECT_EQ(row.row, 2);
    EXPECT_EQ(row.col, 0);
    EXPECT_EQ(row.colSpan, 3);
}

} // namespace
