// Node-box templates drawn into a recording context: cells, field texts and
// the progress marks of the bound work.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/ActiveBox.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"
#include "platform/ui/RecordingDC.h"
#include "tests/support/ProjectBuilder.h"
#include "viewkit/ActiveBoxDrawing.h"

namespace {

// Field numbers as cells and the project take them: 6 yields the early start, while 39 leaves a
// cell with its border and no text.
constexpr int kEarlyStart = 6;
constexpr int kNothing = 39;

// Keeps the calls that begin with the prefix, in their order. Searching backwards from index 0 can
// match only at the start of the string.
std::vector<std::string> Matching(const std::vector<std::string>& calls, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0)
            out.push_back(call);
    return out;
}

class NodeBoxDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterActiveBoxDrawing();
        // With unit 1 the project writes dates without an hour; the hour test switches to 0.
        m_project.m_planInfo.m_nTimeUnit = 1;
        m_pWork = &ProjectBuilder(m_project).AddWork("A", 10.0, "Dig");
        m_pWork->m_time.m_dtEarlyStart = COleDateTime(2007, 8, 2, 0, 0, 0);
        m_box.SetProject(&m_project);
        // The origin is added to all box coordinates, so the 80 by 40 outline runs from (100,200)
        // to (180,240).
        m_box.SetOrigin(100, 200);
    }

    // Clears the log after setting the metrics, so that only the box's own calls are returned.
    // They are returned by value because the context ends with the function.
    std::vector<std::string> Draw()
    {
        CRecordingDC dc;
        dc.SetTextMetricsForTest(7, 14, 13, 11);
        dc.ClearCalls();
        m_box.Draw(&dc, RGB(0, 0, 255), 2);
        return dc.GetCalls();
    }

    CVelkoryject m_project;
    CWork* m_pWork = nullptr;
    CActiveBox m_box{0, 0, 80, 40};
};

TEST_F(NodeBoxDrawing, ProgressMarksAcrossTheOutline)
{
    // One cell is needed even for the marks, since a box without cells draws nothing; field 39
    // keeps text out of the log.
    m_box.AddCell(0, 0, 80, 40)->SetField(kNothing);
    m_box.SetWork(m_pWork);
    const std::string down = "MoveTo(100,200) LineTo(180,240)";
    const std::string up = "MoveTo(100,240) LineTo(180,200)";

    struct Row {
        const char* name;
        double remaining;
        int downDiagonals;
        int upDiagonals;
    };
    // The work was added with 10.0, so 10.0 remaining means untouched, 4.0 means begun and 0.0
    // means done.
    const Row rows[] = {
        {"finished", 0.0, 2, 1},
        {"started", 4.0, 1, 0},
        {"not started", 10.0, 0, 0},
    };
    for (const Row& row : rows) {
        m_pWork->m_time.m_spanRemaining = COleDateTimeSpan(row.remaining);
        const std::vector<std::string> calls = Draw();
        int downs = 0;
        int ups = 0;
        // Looks at neighbouring calls, so a line counts only if its LineTo directly follows its
        // MoveTo. Writing i + 1 < size keeps an empty list from wrapping the unsigned size.
        for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
            const std::string pair = calls[i] + " " + calls[i + 1];
            downs += pair == down ? 1 : 0;
            ups += pair == up ? 1 : 0;
        }
        // A finished work is also "started": its cross carries the
        // top-left to bottom-right diagonal twice.
        EXPECT_EQ(downs, row.downDiagonals) << row.name;
        EXPECT_EQ(ups, row.upDiagonals) << row.name;
    }
}

TEST_F(NodeBoxDrawing, DateFieldLosesTheCenturyInsideTheShrunkCell)
{
    // The project's own text still has the century, so its absence below is the work of the
    // drawing.
    ASSERT_EQ(std::string(m_project.GetWorkFieldText(m_pWork, kEarlyStart, -1).GetString()), "2007-08-02");
    // With the origin added the border is (110,205) to (170,225). The text rectangle is one unit
    // smaller on each side: (111,206) to (169,224).
    CDataCell* pCell = m_box.AddCell(10, 5, 70, 25);
    pCell->SetField(kEarlyStart);
    pCell->SetAlign(0);
    m_box.SetWork(m_pWork);
    const std::vector<std::string> calls = Draw();

    const std::vector<std::string> texts = Matching(calls, "DrawText(");
    ASSERT_EQ(texts.size(), 1u);
    // DT_CENTER | DT_TOP | DT_WORDBREAK.
    EXPECT_EQ(texts[0], "DrawText(\"07-08-02\",(111,206,169,224),17)");
    // The cell's own rectangle with a pen of the border colour and width.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Rectangle(110,205,170,225)"), calls.end());
    // Colour and width are the ones that Draw passes to the box.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SelectObject(Pen(0,2,RGB(0,0,255)))"), calls.end());
}

TEST_F(NodeBoxDrawing, HourProjectDatesKeepTheirHour)
{
    m_project.m_planInfo.m_nTimeUnit = 0;
    m_pWork->m_time.m_dtEarlyStart = COleDateTime(2007, 8, 2, 8, 0, 0);
    ASSERT_EQ(std::string(m_project.GetWorkFieldText(m_pWork, kEarlyStart, -1).GetString()), "2007-08-02-08");
    m_box.AddCell(0, 0, 80, 20)->SetField(kEarlyStart);
    m_box.SetWork(m_pWork);
    const std::vector<std::string> texts = Matching(Draw(), "DrawText(");
    ASSERT_EQ(texts.size(), 1u);
    // The format is 16, DT_WORDBREAK alone, because no alignment was set here; DT_LEFT and DT_TOP
    // are zero.
    EXPECT_EQ(texts[0], "DrawText(\"07-08-02-08\",(101,201,179,219),16)");
}

TEST_F(NodeBoxDrawing, FieldThirtyNineDrawsItsBorderAndNoText)
{
    m_box.AddCell(0, 0, 40, 20)->SetField(kNothing);
    m_box.SetWork(m_pWork);
    const std::vector<std::string> calls = Draw();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Rectangle(100,200,140,220)"), calls.end());
    // Text could be put out by either call, so both must be missing.
    EXPECT_TRUE(Matching(calls, "DrawText(").empty());
    EXPECT_TRUE(Matching(calls, "TextOut(").empty());
}

TEST_F(NodeBoxDrawing, WithoutCellsNothingAtAll)
{
    // Nothing remaining would normally bring the crossed diagonals; without cells even these are
    // left out.
    m_pWork->m_time.m_spanRemaining = COleDateTimeSpan(0.0);
    m_box.SetWork(m_pWork);
    EXPECT_TRUE(Draw().empty());
}

TEST_F(NodeBoxDrawing, WithoutAWorkCaptionsAreShownWhole)
{
    CDataCell* pCell = m_box.AddCell(0, 0, 80, 20);
    pCell->SetField(kEarlyStart);
    pCell->SetAlign(2);
    // Taken from the project, so the test does not depend on the wording. It must not be empty, or
    // the comparison would prove nothing.
    const CString caption = m_project.GetFieldName(kEarlyStart, -1);
    ASSERT_FALSE(caption.IsEmpty());
    const std::vector<std::string> texts = Matching(Draw(), "DrawText(");
    ASSERT_EQ(texts.size(), 1u);
    // DT_RIGHT | DT_TOP | DT_WORDBREAK.
    EXPECT_EQ(texts[0], "DrawText(\"" + std::string(caption.GetString()) + "\",(101,201,179,219),18)");
}

} // namespace
