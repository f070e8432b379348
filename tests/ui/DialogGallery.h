#pragma once
// Builds every registered dialog template into a dialog and checks what
// came out: every control made, each id used once, no two controls on one
// place (a group box holds its own), the flags as the template says, and the
// Tab key visiting the tab stops in template order. Every test program that
// registers templates runs it once.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/ui/Dialog.h"

namespace dialog_gallery {

struct Made {
    const DLGITEM* item;
    // The group boxes this item sits in.
    std::vector<std::size_t> groups;
};

// The items that make windows, in template (creation) order.
inline void Flatten(const std::vector<DLGITEM>& items, std::vector<std::size_t> groups, std::vector<Made>& out)
{
    for (const DLGITEM& item : items) {
        const bool row = item.kind == DlgItemKind::Row || item.kind == DlgItemKind::ButtonRow;
        std::vector<std::size_t> inner = groups;
        if (!row) {
            out.push_back(Made{&item, groups});
            if (item.kind == DlgItemKind::Group)
                inner.push_back(out.size() - 1);
        }
        Flatten(item.items, inner, out);
    }
}

inline void CheckTemplate(UINT nIDTemplate)
{
    SCOPED_TRACE(testing::Message() << "dialog template " << nIDTemplate);
    const DLGTEMPLATE* t = AfxFindDialogTemplate(nIDTemplate);
    ASSERT_NE(t, nullptr);
    CDialog dialog(nIDTemplate);
    ASSERT_TRUE(dialog.CreateDialogWindow());
    std::vector<Made> made;
    Flatten(t->items, {}, made);
    ASSERT_EQ(static_cast<std::size_t>(dialog.GetChildCount()), made.size()) << "a control was not made";

    std::vector<CRect> rects(made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        const DLGITEM& item = *made[i].item;
        CWnd* ctl = dialog.GetChild(static_cast<int>(i));
        SCOPED_TRACE(testing::Message() << "item " << i << " id " << item.id);
        EXPECT_EQ(static_cast<UINT>(ctl->GetDlgCtrlID()), item.id);
        if (item.id != IDC_STATIC) {
            EXPECT_EQ(dialog.GetDlgItem(static_cast<int>(item.id)), ctl) << "id used twice";
        }
        EXPECT_EQ((ctl->GetStyle() & WS_VISIBLE) == 0, item.hidden);
        EXPECT_EQ(ctl->IsWindowEnabled() == FALSE, item.disabled);
        ctl->GetWindowRect(&rects[i]);
        dialog.ScreenToClient(&rects[i]);
    }
    for (std::size_t i = 0; i < made.size(); ++i)
        for (std::size_t j = i + 1; j < made.size(); ++j) {
            const std::vector<std::size_t>& groups = made[j].groups;
            const bool holds = std::find(groups.begin(), groups.end(), i) != groups.end();
            CRect common;
            if (holds) {
                common.UnionRect(&rects[i], &rects[j]);
                EXPECT_EQ(common, rects[i]) << "group " << i << " does not hold item " << j;
            } else {
                EXPECT_FALSE(common.IntersectRect(&rects[i], &rects[j])) << "items " << i << " and " << j << " overlap";
            }
        }

    std::vector<CWnd*> stops;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const DLGITEM& item = *made[i].item;
        if ((item.style & WS_TABSTOP) && !item.hidden && !item.disabled)
            stops.push_back(dialog.GetChild(static_cast<int>(i)));
    }
    std::vector<CWnd*> visited;
    CWnd* first = dialog.GetNextDlgTabItem(nullptr);
    for (CWnd* w = first; w && visited.size() <= stops.size(); w = dialog.GetNextDlgTabItem(w)) {
        visited.push_back(w);
        if (dialog.GetNextDlgTabItem(w) == first)
            break;
    }
    EXPECT_EQ(visited, stops) << "tab order";
}

inline void CheckEveryTemplate()
{
    const std::vector<UINT> ids = AfxGetDialogTemplateIds();
    EXPECT_FALSE(ids.empty());
    for (UINT id : ids)
        CheckTemplate(id);
}

} // namespace dialog_gallery
