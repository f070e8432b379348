// Random sequences of the edits the program makes on the outline: works
// added and removed, rows expanded and collapsed, rebuilds under changing
// grouping, sorting and filtering. After every step the kept display rows
// must equal a fresh listing of the tree, and every work must have exactly
// the rows it should.

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/Filter.h"
#include "tests/model/OutlineFixture.h"

using outline::OutlineFixture;

namespace {

// The array lengths are repeated as plain numbers in the calls of Pick: 6 for the parts, 4 for the
// crews and 4 for the filters. An entry added here is drawn only once those numbers grow with it.
const char* const kParts[] = {"基础工程", "砖石工程", "门窗工程", "装饰工程", "", "自定义"};
const char* const kCrews[] = {"木工班组", "泥工班组", "钢筋工班组", ""};
const char* const kFilters[] = {"", "<空>", "FL-2", "FL-9"};

class OutlineWalk {
public:
    explicit OutlineWalk(unsigned seed) : m_random(seed)
    {
        // These works go into the project alone; the Rebuild at the end of the constructor gives
        // them their rows.
        for (int i = 0; i < 12; ++i)
            AddMainWork(false);
        for (int i = 0; i < 2; ++i) {
            // The twelve works above take the codes 1 to 12, so the first sub-project is 13 and
            // holds the works a13 and b13.
            const std::string code = NextCode();
            CChildProject& sub = m_f.AddSubProject(code.c_str(), ("子" + code).c_str(),
                                                   {("a" + code).c_str(), ("b" + code).c_str()}, Pick(2) == 0);
            sub.m_time.m_spanPlanDuration = COleDateTimeSpan(Pick(2) == 0 ? 10.0 : 12.0);
            outline::SetCodeValue(m_f.project, sub, "分部工程", kParts[Pick(6)]);
            m_subProjects.push_back(&sub);
        }
        m_f.doc.Rebuild();
    }

    // Out of ten draws two add a main work and two remove one, so the project neither empties nor
    // swells over a long walk. The default branch takes 8 and 9.
    void Step()
    {
        switch (Pick(10)) {
        case 0:
        case 1: AddMainWork(true); break;
        case 2: AddSubWork(); break;
        case 3:
        case 4: RemoveWork(); break;
        case 5:
        case 6: ToggleRow(); break;
        case 7: MoveRow(); break;
        default: Rebuild(); break;
        }
    }

    // The ASSERT macros leave only this function, so the caller has to ask for a fatal failure
    // itself.
    void Check(const std::string& where)
    {
        SCOPED_TRACE(where);
        ASSERT_EQ(m_f.Rows(), m_f.Listing());
        for (int i = 0; i < m_f.doc.GetRowCount(); ++i)
            ASSERT_EQ(m_f.doc.GetRowHeight(i), m_f.doc.GetRow(i)->GetRowHeight());

        std::map<const CWork*, int> rows;
        std::map<const CWork*, const CSuperNode*> firstRow;
        const CSuperNodes& root = m_f.doc.GetRoot();
        // This walk has to reach rows under collapsed parents too, since the counts below expect
        // one row per work whatever is expanded.
        for (const CSuperNode* pNode = root.GetFirstChild(); pNode != nullptr; pNode = pNode->GetNextNode()) {
            if (pNode->GetKind() == CSuperNode::kindWork || pNode->GetKind() == CSuperNode::kindChildProject) {
                if (++rows[pNode->GetWork()] == 1)
                    firstRow[pNode->GetWork()] = pNode;
            }
        }
        // The work index finds the row a walk of the tree finds.
        for (const auto& [pWork, pRow] : firstRow)
            ASSERT_EQ(root.FindWorkRow(pWork), pRow) << pWork->m_strCode.GetString();
        POSITION pos = m_f.project.m_mapWorks.GetStartPosition();
        while (pos != nullptr) {
            CString code;
            CWork* pWork = nullptr;
            m_f.project.m_mapWorks.GetNextAssoc(pos, code, pWork);
            // Indexing the map gives 0 for a work the walk did not meet, so a missing row and a
            // doubled one both fail here. Passes reads the current filter name, which holds for
            // the rows because Rebuild sets the name and rebuilds in the same step.
            ASSERT_EQ(rows[pWork], Passes(pWork) ? 1 : 0) << code.GetString();
            if (!pWork->IsKindOf(RUNTIME_CLASS(CChildProject)))
                continue;
            // Works of a sub-project are not measured against the filter themselves: they have one
            // row each when the sub-project's work has its row, and none otherwise.
            const bool bShown = rows[pWork] == 1;
            const CWorkMap& subWorks = static_cast<CChildProject*>(pWork)->GetSubProject()->m_mapWorks;
            POSITION subPos = subWorks.GetStartPosition();
            while (subPos != nullptr) {
                CWork* pSubWork = nullptr;
                subWorks.GetNextAssoc(subPos, code, pSubWork);
                ASSERT_EQ(rows[pSubWork], bShown ? 1 : 0) << code.GetString();
            }
        }
    }

private:
    // Gives 0 to n - 1. n must be above zero, which is why the callers return early on empty
    // lists.
    int Pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

    // Numbers of removed works are not handed out again, so a new work cannot collide with an old
    // code.
    std::string NextCode() { return std::to_string(++m_nLastCode); }

    // A filter name that finds no filter lets every work pass.
    bool Passes(const CWork* pWork) const
    {
        const CFilter* pFilter = m_f.project.FindFilter(m_f.doc.GetFilterName());
        return pFilter == nullptr || pFilter->Match(pWork, m_f.project.GetTimeUnit());
    }

    void AddMainWork(bool bToOutline)
    {
        const std::string code = NextCode();
        CWork& work = m_f.AddWork(code.c_str(), kParts[Pick(6)], kCrews[Pick(4)], Pick(2) == 0 ? 10.0 : 12.0);
        if (bToOutline) {
            EXPECT_EQ(m_f.doc.AddWork(&work) != FALSE, Passes(&work));
        }
    }

    void AddSubWork()
    {
        std::vector<CChildProject*> live;
        for (CChildProject* pSub : m_subProjects) {
            if (pSub != nullptr)
                live.push_back(pSub);
        }
        if (live.empty())
            return;
        CChildProject* pSub = live[static_cast<std::size_t>(Pick(static_cast<int>(live.size())))];
        CWork& work = ProjectBuilder(*pSub->GetSubProject()).AddWork(("c" + NextCode()).c_str());
        pSub->GetSubProject()->BuildWorkOrder();
        // The result is not tested here, because it hangs on whether the sub-project itself is
        // shown; Check settles it by counting rows.
        m_f.doc.AddWork(&work);
    }

    void RemoveWork()
    {
        std::vector<CWork*> works;
        POSITION pos = m_f.project.m_mapWorks.GetStartPosition();
        while (pos != nullptr) {
            CString code;
            CWork* pWork = nullptr;
            m_f.project.m_mapWorks.GetNextAssoc(pos, code, pWork);
            works.push_back(pWork);
        }
        if (works.empty())
            return;
        CWork* pWork = works[static_cast<std::size_t>(Pick(static_cast<int>(works.size())))];
        // The outline gives up its row while the work is still alive and in the project. Deletion
        // comes last, as the steps before it still use the pointer and its code.
        EXPECT_EQ(m_f.doc.RemoveWork(pWork) != FALSE, Passes(pWork));
        // The loop variable refers to the slot itself, so the deleted sub-project is blanked in
        // the list and AddSubWork skips it.
        for (CChildProject*& pSub : m_subProjects) {
            if (pSub == pWork)
                pSub = nullptr;
        }
        m_f.project.RemoveWorkFromMap(pWork->m_strCode);
        delete pWork;
    }

    void ToggleRow()
    {
        std::vector<CSuperNode*> nodes;
        for (CSuperNode* pNode = m_f.doc.GetRoot().GetFirstChild(); pNode != nullptr; pNode = pNode->GetNextNode())
            nodes.push_back(pNode);
        if (nodes.empty())
            return;
        // The state is drawn without looking at the present one, so setting a row to what it
        // already is gets tried as well.
        nodes[static_cast<std::size_t>(Pick(static_cast<int>(nodes.size())))]->SetExpanded(Pick(2) == 0);
    }

    // A work row dragged onto another row of its level, as the work table
    // moves it: taken out and put back in one batch.
    void MoveRow()
    {
        std::vector<CSuperNode*> rows;
        for (CSuperNode* pNode = m_f.doc.GetRoot().GetFirstChild(); pNode != nullptr; pNode = pNode->GetNextNode()) {
            // A row without siblings is left out, as the search for a different target below would
            // not end.
            if (pNode->GetKind() == CSuperNode::kindWork && pNode->GetParent()->GetChildCount() > 1)
                rows.push_back(pNode);
        }
        if (rows.empty())
            return;
        CSuperNode* pRow = rows[static_cast<std::size_t>(Pick(static_cast<int>(rows.size())))];
        CSuperNode* pParent = pRow->GetParent();
        CSuperNode* pTarget = pRow;
        while (pTarget == pRow)
            pTarget = pParent->GetChild(Pick(pParent->GetChildCount()));
        CSuperNodes::CBatch batch(m_f.doc.GetRoot());
        pParent->RemoveChild(pRow);
        // The target's index is read after the row has been taken out. With rows A, B, C and A
        // dragged onto C, that index is 1, not 2.
        pParent->AddChild(pRow, pTarget->GetIndexInParent());
    }

    void Rebuild()
    {
        CGroupTermArray& terms = m_f.doc.GetGroupTerms();
        terms.DeleteAll();
        // UseGroupTerms only cuts terms off the end, so the defaults are put back first; otherwise
        // the outline could lose levels but not regain them.
        m_f.doc.AddDefaultGroupTerms();
        m_f.UseGroupTerms(Pick(3));
        // Must follow UseGroupTerms, which switches grouping on; one draw in four switches it off
        // again.
        m_f.doc.SetGroupingOn(Pick(4) != 0);
        for (INT_PTR i = 0; i < terms.GetSize(); ++i) {
            terms.GetAt(i)->m_nSummaryPosition = Pick(3);
            terms.GetAt(i)->m_bAscending = Pick(2);
        }
        m_f.doc.GetSortTerms().GetAt(0)->m_bAscending = Pick(2);
        m_f.doc.SetFilterName(kFilters[Pick(4)]);
        m_f.doc.Rebuild();
    }

    OutlineFixture m_f;
    std::mt19937 m_random;
    int m_nLastCode = 0;
    std::vector<CChildProject*> m_subProjects;
};

TEST(OutlineInvariantTest, DisplayRowsAlwaysEqualAFreshListing)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        OutlineWalk walk(seed);
        walk.Check("seed " + std::to_string(seed) + " start");
        for (int step = 0; step < 250; ++step) {
            walk.Step();
            // Stops the whole test at the first broken step, since later steps would only repeat
            // the mismatch.
            walk.Check("seed " + std::to_string(seed) + " step " + std::to_string(step));
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

} // namespace
