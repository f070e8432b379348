// Every dialog template of the library, built and checked by the gallery;
// and each opened as a user meets it, where the Tab key visits its enabled,
// visible controls in template order and wraps round.

#include <gtest/gtest.h>

#include <vector>

#include "dialogs/RegisterDialogs.h"
#include "tests/ui/DialogGallery.h"

namespace {

TEST(DialogGallery, EveryRegisteredTemplateBuildsSoundly)
{
    RegisterDialogTemplates();
    dialog_gallery::CheckEveryTemplate();
}

// The tab stops a user can reach once the dialog is open.
std::vector<CWnd*> ReachableStops(const CDialog& dialog)
{
    std::vector<CWnd*> stops;
    for (int i = 0; i < dialog.GetChildCount(); ++i) {
        CWnd* c = dialog.GetChild(i);
        if ((c->GetStyle() & WS_TABSTOP) && (c->GetStyle() & WS_VISIBLE) && c->IsWindowEnabled())
            stops.push_back(c);
    }
    return stops;
}

CWnd* ControlOf(const CDialog& dialog, CWnd* focus)
{
    while (focus && focus->GetParent() && focus->GetParent() != &dialog)
        focus = focus->GetParent();
    return focus;
}

TEST(DialogGallery, TabVisitsTheEnabledVisibleControlsOfEveryTemplateInOrderAndWraps)
{
    RegisterDialogTemplates();
    for (UINT id : AfxGetDialogTemplateIds()) {
        SCOPED_TRACE(testing::Message() << "dialog template " << id);
        CDialog dialog(id);
        ASSERT_TRUE(dialog.CreateDialogWindow());
        dialog.ShowWindow(SW_SHOW);
        const std::vector<CWnd*> stops = ReachableStops(dialog);
        if (stops.empty())
            continue;
        stops.front()->SetFocus();
        std::vector<CWnd*> visited{ControlOf(dialog, CWnd::GetFocus())};
        for (std::size_t i = 0; i < stops.size(); ++i) {
            dialog.PressTab();
            visited.push_back(ControlOf(dialog, CWnd::GetFocus()));
        }
        std::vector<CWnd*> expected = stops;
        expected.push_back(stops.front());
        EXPECT_EQ(visited, expected);
    }
}

} // namespace
