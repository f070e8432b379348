// Row operations of the diagram views on the main project: picking a row,
// inserting and removing empty rows, moving arrows and nodes between rows.

#include <gtest/gtest.h>

#include <climits>

#include "engine/ProjectTree.h"
#include "model/ActiveBox.h"
#include "tests/model/ControllerFixture.h"

namespace {

using controllertest::ControllerFixture;

class RowMoves : public ControllerFixture {
protected:
    int Spacing() const { return project.m_planSetting.m_arrowSetting.GetLayerSpacing(); }

    CLine* LineOf(const char* code) { return project.m_arrLines.GetAt(W(code).m_nLineIndex); }

    // Rows of the arrows of the works and of their end nodes, as "A1 B2 ...".
    std::string Rows()
    {
        std::string text;
        for (const char* code : {"A", "B", "C", "D"}) {
            if (project.FindWork(code) == nullptr)
                continue;
            const CLine* line = LineOf(code);
            text += std::string(code) + std::to_string(line->m_nRow) + "(" +
                    std::to_string(line->m_pFromNode->m_nRow) + "," + std::to_string(line->m_pToNode->m_nRow) + ") ";
            EXPECT_EQ(line->m_nY, line->m_nRow * Spacing()) << code;
        }
        return text;
    }

    void MoveWholeNetworkTo(int lowestRow)
    {
        int highest = 0;
        int lowest = 0;
        ProjectTree::GetRowRange(project, highest, lowest);
        ProjectTree::ShiftRows(project, lowestRow - lowest, Spacing());
    }
};

TEST_F(RowMoves, PickingARow)
{
    BuildDiamond();
    int highest = 0;
    int lowest = 0;
    ProjectTree::GetRowRange(project, highest, lowest);
    ASSERT_GE(highest, 1);
    const CPertSeting& pert = project.m_planSetting.m_pertSetting;
    const int boxRow = project.m_arrBoxTemplates.GetAt(pert.m_nTemplateIndex)->GetSize().cy + pert.m_nRowSpacing;
    struct Case {
        const char* name;
        int y;
        BOOL boxes;
        BOOL result;
        int row;
    };
    const Case cases[] = {
        {"no pick", -1, FALSE, FALSE, -1},
        {"top of row 0", 0, FALSE, TRUE, 0},
        {"last pixel of row 0", 49, FALSE, TRUE, 0},
        {"first pixel of row 1", 50, FALSE, FALSE, 1},
        {"just below row 1", 51, FALSE, FALSE, 2},
        {"far below the network", 100000, FALSE, FALSE, highest},
        {"last pixel of the first box row", boxRow - 1, TRUE, TRUE, 0},
        {"second box row", boxRow, TRUE, FALSE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(project.PickRowAt(c.y, c.boxes), c.result);
        EXPECT_EQ(project.m_nPickedRow, c.row);
    }
}

TEST_F(RowMoves, RemovingAndInsertingEmptyRows)
{
    BuildDiamond();
    MoveWholeNetworkTo(1);
    const std::string onRow1 = Rows();

    // The network never moves onto row 0.
    ASSERT_TRUE(project.PickRowAt(10, FALSE));
    project.RemoveEmptyRow(-1);
    EXPECT_EQ(Rows(), onRow1);

    // A row in use is not removed.
    project.RemoveEmptyRow(1);
    EXPECT_EQ(Rows(), onRow1);

    project.PickRowAt(-1, FALSE);
    project.InsertEmptyRow(-1);
    EXPECT_EQ(Rows(), onRow1);

    document.Reset();
    project.InsertEmptyRow(1);
    MoveWholeNetworkTo(1);
    EXPECT_EQ(Rows(), onRow1);
    MoveWholeNetworkTo(2);
    project.RemoveEmptyRow(0);
    EXPECT_EQ(Rows(), onRow1);
    EXPECT_TRUE(document.IsModified());
}

TEST_F(RowMoves, MovingTheLastArrowOffARowRemovesIt)
{
    BuildDiamond();
    MoveWholeNetworkTo(1);
    // Arrows A on row 1, B on 2, C alone on 3, D on 4.
    ASSERT_EQ(Rows(), "A1(1,1) B2(1,2) C3(1,2) D4(2,4) ");
    document.Reset();
    project.MoveLineToRow(LineOf("C"), 5);
    // C's end node follows it; row 3 empties and the rows below move up.
    EXPECT_EQ(Rows(), "A1(1,1) B2(1,4) C4(1,4) D3(4,3) ");
    EXPECT_TRUE(document.IsModified());
    EXPECT_FALSE(document.GetUpdates().empty());
}

TEST_F(RowMoves, AMovedArrowTakesItsFreeEndsAlong)
{
    struct Case {
        const char* name;
        int startRow;
        int targetRow;
        const char* expected;
    };
    const Case cases[] = {
        // Row 0 is never removed, even when it empties.
        {"from row 0", 0, 2, "A2(2,2) "},
        // Row 1 empties once, so everything below moves up by one.
        {"from row 1", 1, 3, "A2(2,2) "},
    };
    driver.AddWork("A", 3.0);
    Recalculate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveWholeNetworkTo(c.startRow);
        project.MoveLineToRow(LineOf("A"), c.targetRow);
        EXPECT_EQ(Rows(), c.expected);
    }
}

TEST_F(RowMoves, NothingMovesToTheRowItIsOn)
{
    BuildDiamond();
    const std::string before = Rows();
    document.Reset();
    project.MoveLineToRow(LineOf("B"), LineOf("B")->m_nRow);
    project.MoveLineToRow(nullptr, 3);
    project.MoveNodeToRow(LineOf("B")->m_pFromNode, LineOf("B")->m_pFromNode->m_nRow);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(document.GetModifiedCalls(), 0);
}

TEST_F(RowMoves, AnEmptyProjectHasAnEmptyRowRange)
{
    int highest = -5;
    int lowest = -5;
    ProjectTree::GetRowRange(project, highest, lowest);
    EXPECT_EQ(highest, 0);
    EXPECT_EQ(lowest, INT_MAX);
    EXPECT_FALSE(project.PickRowAt(120, FALSE));
    EXPECT_EQ(project.m_nPickedRow, 0);
    project.RemoveEmptyRow(-1);
    project.InsertEmptyRow(-1);
}

} // namespace
