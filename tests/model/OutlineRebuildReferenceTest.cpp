// The outline a rebuild makes in the memory of the rows it had, keeping
// their order when the works still sort into it, against the outline made
// from new rows and sorted every time. Random sessions of every kind of
// edit, undo and redo, with the rows marked, resized, recoloured, expanded
// and rolled up between rebuilds, and the sort terms, the filter, the
// grouping switch and classification values changed now and then: after
// every rebuild both outlines are the same in every stored byte and in
// every member the views read.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/GeneratedProject.h"
#include "model/GantViewDoc.h"
#include "model/SuperNodes.h"
#include "model/Work.h"
#include "tests/model/OutlineFixture.h"
#include "tests/model/RandomEdits.h"
#include "tests/model/RecordBytes.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

std::string DateText(const COleDateTime& date)
{
    return std::to_string(date.m_dt) + "/" + std::to_string(static_cast<int>(date.GetStatus()));
}

// Everything of one row that a view or the next edit can read.
std::string RowText(const CSuperNode& row, const std::unordered_map<const CSuperNode*, int>& numbers)
{
    std::ostringstream out;
    // A summary row's work is its own, made with the row.
    const bool bSummary = row.GetKind() == CSuperNode::kindSummary;
    out << outline::Describe(&row) << " kind " << row.GetKind() << " work "
        << (bSummary ? nullptr : static_cast<const void*>(row.GetWork())) << " code " << row.GetWorkCode().GetString() << " height " << row.GetBaseRowHeight() << "/"
        << row.GetRowHeight() << "/" << row.GetSummaryExtraHeight() << " colour " << row.GetColour() << " caption "
        << row.GetCaption().GetString() << " group " << row.GetGroupCodeName().GetString() << "="
        << row.GetGroupValue().GetString() << " key " << row.GetSortKey() << " summary at "
        << row.GetSummaryPosition() << " current " << row.IsCurrent() << "/" << row.GetCurrentColumn() << " levels "
        << row.GetLevels() << " expanded " << row.IsExpanded() << " children " << row.GetChildCount() << " index "
        << row.GetIndexInParent() << " depth " << row.GetDepth() << " parent ";
    const auto parent = numbers.find(row.GetParent());
    out << (parent != numbers.end() ? parent->second : -2);
    if (bSummary && row.GetWork() != nullptr) {
        const CTimeInfo& time = row.GetWork()->m_time;
        out << " dates " << DateText(time.m_dtEarlyStart) << " " << DateText(time.m_dtEarlyFinish);
    }
    return out.str();
}

// The whole outline: its stored bytes, every row of the tree in pre-order
// with each group's summary row after it, the display rows and the row the
// work index finds for every work.
std::vector<std::string> OutlineState(CVelkoryject& project)
{
    CGantViewDoc& doc = project.GetGantViewDoc();
    std::vector<std::string> state;
    const std::vector<BYTE> bytes = recordbytes::Store([&](CArchive& ar) { doc.Serialize(ar); });
    state.emplace_back(bytes.begin(), bytes.end());

    const CSuperNodes& root = doc.GetRoot();
    std::vector<const CSuperNode*> rows{&root};
    if (root.GetSummaryNode() != nullptr)
        rows.push_back(root.GetSummaryNode());
    for (const CSuperNode* pNode = root.GetFirstChild(); pNode != nullptr; pNode = pNode->GetNextNode()) {
        rows.push_back(pNode);
        if (pNode->GetSummaryNode() != nullptr)
            rows.push_back(pNode->GetSummaryNode());
    }
    std::unordered_map<const CSuperNode*, int> numbers{{nullptr, -1}};
    for (std::size_t i = 0; i < rows.size(); ++i)
        numbers[rows[i]] = static_cast<int>(i);
    for (const CSuperNode* pRow : rows)
        state.push_back(RowText(*pRow, numbers));

    std::string display = "display";
    for (INT_PTR i = 0; i < root.GetRowCount(); ++i) {
        const auto number = numbers.find(root.GetRow(i));
        display += " " + std::to_string(number != numbers.end() ? number->second : -2);
    }
    state.push_back(display);

    std::string found = "found";
    project.m_mapWorks.ForEachInOrder([&](const CString&, CObject* pValue) {
        const auto number = numbers.find(root.FindWorkRow(static_cast<CWork*>(pValue)));
        found += " " + std::to_string(number != numbers.end() ? number->second : -2);
    });
    state.push_back(found);
    return state;
}

class Session {
public:
    Session(int works, ProjectShape shape, unsigned seed)
        : m_generated(works, shape), m_edits(m_generated.project, seed), m_random(seed)
    {
        Project().GetGantViewDoc().RebuildAnew();
    }

    CVelkoryject& Project() { return m_generated.project; }

    // One change of the project, the outline's rows or its settings.
    std::string Step()
    {
        CVelkoryject& project = Project();
        switch (Pick(10)) {
        case 0:
        case 1:
        case 2:
            return m_edits.Next();
        case 3:
            return project.StepUndo(Pick(3) == 0 ? +1 : -1) ? "undo or redo" : "no step";
        case 4:
            ChangeRows();
            return "rows changed";
        case 5:
            ChangeCodeValues();
            return "classification values";
        case 6:
            ChangeSortTerms();
            return "sort terms";
        case 7:
            project.GetGantViewDoc().SetFilterName(kFilters[Pick(4)]);
            return "filter";
        case 8:
            project.GetGantViewDoc().SetGroupingOn(Pick(5) == 0);
            return "grouping";
        default:
            return "nothing";
        }
    }

private:
    static constexpr const char* kFilters[] = {"", "<空>", "FL-2", "FL-1"};

    int Pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

    std::vector<CSuperNode*> AllRows()
    {
        std::vector<CSuperNode*> rows;
        CSuperNodes& root = Project().GetGantViewDoc().GetRoot();
        for (CSuperNode* pNode = root.GetFirstChild(); pNode != nullptr; pNode = pNode->GetNextNode())
            rows.push_back(pNode);
        return rows;
    }

    // What the views and dialogs change on rows between two rebuilds.
    void ChangeRows()
    {
        CVelkoryject& project = Project();
        std::vector<CSuperNode*> rows = AllRows();
        for (int k = 0; k < 6 && !rows.empty(); ++k) {
            CSuperNode* pRow = rows[static_cast<std::size_t>(Pick(static_cast<int>(rows.size())))];
            switch (Pick(5)) {
            case 0: pRow->SetCurrentMark(TRUE, Pick(5)); break;
            case 1: pRow->SetRowHeight(10 + Pick(30)); break;
            case 2: pRow->SetColour(static_cast<COLORREF>(m_random() & 0xFFFFFF)); break;
            case 3: pRow->SetCaption("行"); break;
            default: pRow->SetExpanded(Pick(2)); break;
            }
        }
        COleDateTime start = project.m_planInfo.GetPlanStart();
        COleDateTime finish = project.m_planInfo.GetPlanEnd();
        project.GetGantViewDoc().GetRoot().RollUpDates(&start, &finish, project.m_planInfo.GetPlanStart(),
                                                       project.m_planInfo.GetPlanEnd());
    }

    // Few values, so that many works tie on them.
    void ChangeCodeValues()
    {
        std::vector<CWork*> works;
        Project().m_mapWorks.ForEachInOrder(
            [&](const CString&, CObject* pValue) { works.push_back(static_cast<CWork*>(pValue)); });
        for (int k = 0; k < 20 && !works.empty(); ++k) {
            CWork* pWork = works[static_cast<std::size_t>(Pick(static_cast<int>(works.size())))];
            outline::SetCodeValue(Project(), *pWork, Pick(2) == 0 ? "分部工程" : "班组",
                                  std::to_string(Pick(4)).c_str());
        }
    }

    // By work code, by one or two classification values (as numbers), and
    // by early start, which is not compared as a number.
    void ChangeSortTerms()
    {
        CSortTermArray& terms = Project().GetGantViewDoc().GetSortTerms();
        terms.DeleteAll();
        switch (Pick(5)) {
        case 0: terms.Add(new CSortTerm(0, -1, Pick(2))); break;
        case 1: terms.Add(new CSortTerm(26, Pick(2), Pick(2))); break;
        case 2:
            terms.Add(new CSortTerm(26, 0, Pick(2)));
            terms.Add(new CSortTerm(26, 1, Pick(2)));
            break;
        case 3:
            terms.Add(new CSortTerm(26, 1, Pick(2)));
            terms.Add(new CSortTerm(0, -1, Pick(2)));
            break;
        default: terms.Add(new CSortTerm(6, -1, Pick(2))); break;
        }
    }

    GeneratedProject m_generated;
    RandomEdits m_edits;
    std::mt19937 m_random;
};

struct SessionCase {
    const char* name;
    int works;
    ProjectShape shape;
    unsigned seed;
};

class OutlineRebuildReference : public ::testing::TestWithParam<SessionCase> {};

// The first line where two outlines differ, or nothing when they agree.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i])
            return i == 0 ? "stored bytes" : "line " + std::to_string(i) + ":\n  " + a[i] + "\n  " + b[i];
    }
    return a.size() == b.size() ? "" : "lines " + std::to_string(a.size()) + " against " + std::to_string(b.size());
}

TEST_P(OutlineRebuildReference, KeptRowsEqualNewRows)
{
    const SessionCase& c = GetParam();
    ScriptedMessageBox box;
    Session session(c.works, c.shape, c.seed);
    CVelkoryject& project = session.Project();
    for (int step = 0; step < 300; ++step) {
        const std::string name = session.Step();
        SCOPED_TRACE(std::to_string(step) + ": " + name);
        project.GetGantViewDoc().Rebuild();
        const std::vector<std::string> kept = OutlineState(project);
        project.GetGantViewDoc().RebuildAnew();
        ASSERT_EQ(FirstDifference(kept, OutlineState(project)), "");
        // A second rebuild over the first one's rows, as the next undo makes.
        project.GetGantViewDoc().Rebuild();
        ASSERT_EQ(FirstDifference(kept, OutlineState(project)), "");
    }
}

std::string CaseName(const ::testing::TestParamInfo<SessionCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Sessions, OutlineRebuildReference,
                         ::testing::Values(SessionCase{"Sparse500", 500, ProjectShape::sparse, 21},
                                           SessionCase{"Dense500", 500, ProjectShape::dense, 22}),
                         CaseName);

} // namespace
