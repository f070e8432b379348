// A user's session of edits on one small project, step by step: after every
// step both relation mirrors agree, the arrow network is sound, the schedule
// is the expected one, and the undo list grew by one exactly for the edits
// that were accepted.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/model/EditFixture.h"

namespace {

using controllertest::Day;
using edittest::EditFixture;

const COleDateTimeSpan kNoLag(0.0);

class EditScript : public EditFixture {};

// The steps are cumulative: each edit works on the project the previous one left, so inserting,
// removing or reordering a step changes the expectations of those after it. The checks don't abort
// the loop, so one failed step can make later ones fail too; read the first failure first.
TEST_F(EditScript, EverySessionStepKeepsTheProjectSound)
{
    struct Step {
        const char* name;
        std::function<void()> edit;
        // Must be in sorted order, because Relations() sorts its result; the type is the numeric
        // value and the lag is in hours, so three days finish to start reads "0 72".
        std::vector<std::string> relations;
        // Has to name a work that still exists after the step, since it is looked up in both the
        // project and the snapshot.
        const char* watched; // a work whose early start is checked
        COleDateTime start;
        // Zero also turns on the check that the saved bytes did not change.
        int snapshots; // added to the undo list
        std::vector<std::string> messages;
    };
    const std::string exists = "两工作之间的关系已经存在！";
    // Example for C: A runs from 1 to 4 January, B ends on the 6th and D on the 5th, so D>C
    // without lag leaves C on the 6th. Three days of lag move it to the 8th, and D lasting four
    // days (ending on the 8th) to the 11th.
    const std::vector<Step> steps = {
        {"add D>C", [&] { project.AddRelation("D", "C", relationFS, kNoLag); },
         {"A>B 0 0", "A>D 0 0", "B>C 0 0", "D>C 0 0"}, "C", Day(2024, 1, 6), 1, {}},
        {"give D>C three days", [&] { project.ChangeRelation("D", "C", relationFS, COleDateTimeSpan(3.0)); },
         {"A>B 0 0", "A>D 0 0", "B>C 0 0", "D>C 0 72"}, "C", Day(2024, 1, 8), 1, {}},
        {"C>A is refused", [&] { project.AddRelation("C", "A", relationFS, kNoLag); },
         {"A>B 0 0", "A>D 0 0", "B>C 0 0", "D>C 0 72"}, "C", Day(2024, 1, 8), 0,
         {"新加入的C与A之间的关系不合法！"}},
        {"A>B again is refused", [&] { project.AddRelation("A", "B", relationSS, kNoLag); },
         {"A>B 0 0", "A>D 0 0", "B>C 0 0", "D>C 0 72"}, "C", Day(2024, 1, 8), 0, {exists}},
        {"D to four days", [&] { project.SetWorkDurationByDrag("D", COleDateTimeSpan(4.0)); },
         {"A>B 0 0", "A>D 0 0", "B>C 0 0", "D>C 0 72"}, "C", Day(2024, 1, 11), 1, {}},
        {"E after D start to start", [&] { project.AddRelation("D", "E", relationSS, COleDateTimeSpan(1.0)); },
         {"A>B 0 0", "A>D 0 0", "B>C 0 0", "D>C 0 72", "D>E 3 24"}, "E", Day(2024, 1, 5), 1, {}},
        {"delete D>C", [&] { project.DeleteRelation("D", "C", TRUE); },
         {"A>B 0 0", "A>D 0 0", "B>C 0 0", "D>E 3 24"}, "C", Day(2024, 1, 6), 1, {}},
        {"delete B: A bridged to C", [&] { project.DeleteWork("B", TRUE); },
         {"A>C 0 0", "A>D 0 0", "D>E 3 24"}, "C", Day(2024, 1, 4), 1, {}},
        {"half of C done", [&] { project.SetWorkProgressByDrag("C", COleDateTimeSpan(2.0)); },
         {"A>C 0 0", "A>D 0 0", "D>E 3 24"}, "C", Day(2024, 1, 4), 1, {}},
        {"delete D: A bridged to E with D's start-to-start lag", [&] { project.DeleteWork("D", TRUE); },
         {"A>C 0 0", "A>E 3 24"}, "E", Day(2024, 1, 2), 1, {}},
        {"change a relation that names an unknown work", [&] { project.ChangeRelation("A", "Q", relationFS, kNoLag); },
         {"A>C 0 0", "A>E 3 24"}, "C", Day(2024, 1, 4), 0, {}},
    };

    builder.Add("A", 3.0);
    builder.Add("B", 2.0, {{"A"}});
    builder.Add("C", 4.0, {{"B"}});
    builder.Add("D", 1.0, {{"A"}});
    builder.Add("E", 2.0);
    Recalculate();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const INT_PTR undo = UndoCount();
        // The message box keeps texts from all steps, so the earlier ones are cut off before
        // comparing.
        const std::size_t shownBefore = Messages().size();
        const std::vector<BYTE> bytes = Bytes();

        step.edit();

        ExpectSound(step.name);
        EXPECT_EQ(Relations(), step.relations);
        EXPECT_EQ(EarlyStart(step.watched), step.start);
        EXPECT_EQ(UndoCount(), undo + step.snapshots);
        std::vector<std::string> shown = Messages();
        shown.erase(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(shownBefore));
        EXPECT_EQ(shown, step.messages);
        if (step.snapshots == 0) {
            EXPECT_EQ(Bytes(), bytes);
        }
        // The snapshot taken is the state the user sees.
        EXPECT_EQ(project.m_nUndoIndex, UndoCount() - 1);
        // The snapshot must hold the recalculated dates, so it has to be taken after the schedule
        // is updated, not before the edit.
        EXPECT_EQ(project.m_arrUndo.GetAt(project.m_nUndoIndex)->MakeCopy()->FindWork(step.watched)->m_time.m_dtEarlyStart,
                  step.start);
    }
}

} // namespace
