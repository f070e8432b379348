// The table of shown works: every work added is found, nothing else is,
// however many works it grows to hold.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "charts/ShownWorks.h"
#include "model/Work.h"

namespace {

TEST(ShownWorks, FindsExactlyTheWorksAdded)
{
    std::vector<std::unique_ptr<CWork>> works;
    for (int i = 0; i < 300; ++i)
        works.push_back(std::make_unique<CWork>());
    CShownWorks shown;
    EXPECT_FALSE(shown.Contains(works[0].get()));
    // Sized for a few, then grown well past that.
    shown.Clear(4);
    for (int i = 0; i < 300; i += 2) {
        shown.Add(works[static_cast<size_t>(i)].get());
        shown.Add(works[static_cast<size_t>(i)].get());
    }
    shown.Add(nullptr);
    EXPECT_EQ(shown.GetCount(), 150u);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(shown.Contains(works[static_cast<size_t>(i)].get()), i % 2 == 0) << i;
    EXPECT_FALSE(shown.Contains(nullptr));

    shown.Clear(300);
    EXPECT_FALSE(shown.Contains(works[0].get()));
    EXPECT_EQ(shown.GetCount(), 0u);
}

} // namespace
