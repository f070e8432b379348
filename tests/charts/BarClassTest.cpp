// The class of each bar (its colour): by work type, then a work inside an
// expanded sub-project, then the sub-project work itself.

#include <gtest/gtest.h>

#include <vector>

#include "charts/BarClass.h"
#include "model/ChildProject.h"
#include "model/SuperNodes.h"
#include "tests/charts/ChartFixture.h"

namespace {

using charttest::Day;

class BarClassTest : public ::testing::Test, public charttest::QProject {};

TEST_F(BarClassTest, TypeThenSubProjectWorkThenSubProject)
{
    Add("aux", 3, {}, [](CWork& w) { w.m_nType = CWork::typeAuxiliary; });
    Add("ms", 0, {}, [](CWork& w) { w.m_nType = CWork::typeMilestone; });
    // Starts as an ordinary four-day work. EmbedSubProject imports a project of works "a" and "b"
    // into it, so the row is looked up again by code below and must then be a CChildProject.
    Add("sub", 4);
    ASSERT_TRUE(EmbedSubProject("sub"));
    auto* child = dynamic_cast<CChildProject*>(Work("sub"));
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(child->IsExpanded());
    ShowChart();

    // The sub-project's row opens on its works, as the work table opens it.
    CSuperNodes& root = Project().GetGantViewDoc().GetRoot();
    CSuperNode* childRow = root.FindWorkRow(child);
    ASSERT_NE(childRow, nullptr);
    ASSERT_EQ(childRow->GetKind(), CSuperNode::kindChildProject);
    // Opening the row is a step of its own, apart from the work's IsExpanded checked above. The
    // chart is updated afterwards, before the inner work's bar is looked at.
    childRow->SetExpanded(TRUE);
    doc.UpdateAllViews(nullptr);

    CWork* inner = child->GetSubProject()->FindWork("a");
    ASSERT_NE(inner, nullptr);
    ASSERT_TRUE(view->IsWorkShown(inner));
    // The inner work is itself a milestone, so its expected BAR_CLASS_CHILD_WORK shows that lying
    // in a sub-project outranks the work's own type.
    ASSERT_EQ(inner->m_nType, CWork::typeMilestone);

    const struct {
        const char* name;
        CWork* work;
        int barClass;
    } cases[] = {
        {"ordinary", Work("1"), BAR_CLASS_NORMAL},
        {"auxiliary", Work("aux"), BAR_CLASS_AUXILIARY},
        {"milestone", Work("ms"), BAR_CLASS_MILESTONE},
        {"the sub-project work", child, BAR_CLASS_CHILD_PROJECT},
        {"a work of the expanded sub-project", inner, BAR_CLASS_CHILD_WORK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The class stored in the chart's record and the one computed afresh must agree.
        EXPECT_EQ(c.work->m_extra[1].m_nType, c.barClass);
        EXPECT_EQ(GetBarClass(*c.work, &Project()), c.barClass);
    }
}

TEST_F(BarClassTest, AnUnknownTypeDrawsAsNormalAndTheCriticalFlagIsCopied)
{
    // Unlinked and two days long, this work runs beside the ten-day chain of "1" and "2". It
    // therefore has float and gets flag 0, while "1" on the chain gets 1.
    Add("odd", 2, {}, [](CWork& w) { w.m_nType = 7; });
    ShowChart();
    EXPECT_EQ(Work("odd")->m_extra[1].m_nType, BAR_CLASS_NORMAL);
    EXPECT_EQ(Work("1")->m_extra[1].m_nCritical, 1);
    EXPECT_EQ(Work("odd")->m_extra[1].m_nCritical, 0);
}

} // namespace
