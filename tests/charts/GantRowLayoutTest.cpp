// The bar's place in a bar-chart row: three bands of label slots, the bar
// in the middle band when a band above holds text, else centred by the
// middle band or by the row.

#include <gtest/gtest.h>

#include <vector>

#include "charts/GantRowLayout.h"
#include "model/GantSeting.h"
#include "model/TextShow.h"

namespace {

// One change to a label: its place in the label list, the field it shows and its font height,
// where the sign follows the LOGFONT convention.
struct Slot {
    int index;
    int field;
    LONG height;
};

struct Case {
    const char* name;
    std::vector<Slot> slots;   // changes to the default eight labels
    int entries;               // labels kept (the rest dropped)
    int rowHeight;
    int top, middle, bottom;
    int barOffset;             // bar centre minus the row's top
};

// The bar's centre is top + middle / 2 when the top band has height, middle / 2 when just the
// bottom band has, and half the row otherwise. The tall side label gives 30 + 20 / 2 = 40; the
// empty list gives 20 / 2 = 10.
TEST(GantRowLayout, BandsAndBarCentreFollowTheLabelSlots)
{
    // A band with text is at least 16 high, and the middle band keeps 16 even without text.
    const std::vector<Case> cases = {
        {"default labels: the name beside the bar", {}, 8, 16, 0, 16, 0, 8},
        {"all slots show nothing", {{7, 39, -12}}, 8, 16, 0, 16, 0, 8},
        {"slot 1 at -9 only: the top band is raised to 16", {{7, 39, -12}, {1, 2, -9}}, 8, 32, 16, 16, 0, 24},
        {"slots 0 and 3 at -12", {{7, 39, -12}, {0, 1, -12}, {3, 1, -12}}, 8, 48, 16, 16, 16, 24},
        {"text below only: centred in the middle band", {{7, 39, -12}, {4, 1, -12}}, 8, 40, 0, 16, 16, 8},
        {"a tall side label widens the middle band", {{7, 1, -20}, {2, 1, -30}}, 8, 50, 30, 20, 0, 40},
        {"a font given by its cell height counts by magnitude", {{7, 39, -12}, {0, 1, 18}}, 8, 34, 18, 16, 0, 26},
        {"a short list: the missing slots show nothing", {{1, 2, -9}}, 2, 32, 16, 16, 0, 24},
        {"an empty list", {}, 0, 20, 0, 16, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGantSeting setting;
        setting.SetDefaults();
        for (const Slot& slot : c.slots) {
            CTextShow* label = setting.m_labels.GetAt(slot.index);
            label->SetField(slot.field);
            label->GetLogFont()->lfHeight = slot.height;
        }
        // Labels are dropped from the end after the changes are made, so the slot indexes above
        // stay valid.
        while (setting.m_labels.GetSize() > c.entries)
            setting.m_labels.DeleteAt(setting.m_labels.GetSize() - 1);

        // A row top of 100 shows that nBarY is a position in the drawing and not an offset within
        // the row.
        const CGantRowLayout layout = CGantRowLayouter(setting).Layout(100, c.rowHeight);
        EXPECT_EQ(layout.nTop, c.top);
        EXPECT_EQ(layout.nMiddle, c.middle);
        EXPECT_EQ(layout.nBottom, c.bottom);
        EXPECT_EQ(layout.nBarY, 100 + c.barOffset);
    }
}

// Slot 7 keeps its default field and so counts with its font height. The slots left at their
// defaults show nothing and give 0, whatever their fonts.
TEST(GantRowLayout, SlotHeightsAreZeroWithoutTextElseTheFontMagnitude)
{
    CGantSeting setting;
    setting.SetDefaults();
    setting.m_labels.GetAt(2)->SetField(3);
    setting.m_labels.GetAt(2)->GetLogFont()->lfHeight = -14;
    setting.m_labels.GetAt(7)->GetLogFont()->lfHeight = -12;
    const CGantRowLayout layout = CGantRowLayouter(setting).Layout(0, 16);
    const int expected[kLabelSlotCount] = {0, 0, 14, 0, 0, 0, 0, 12};
    for (int i = 0; i < kLabelSlotCount; ++i)
        EXPECT_EQ(layout.heights[i], expected[i]) << "slot " << i;
}

// The sum stops at the largest int instead of overflowing, and a negative height adds nothing, so
// a running top cannot move backwards.
TEST(GantRowLayout, RunningTopsNeverWrap)
{
    EXPECT_EQ(AddRowHeight(16, 16), 32);
    EXPECT_EQ(AddRowHeight(2147483000, 2147483000), 2147483647);
    EXPECT_EQ(AddRowHeight(40, -1), 40);
}

} // namespace
