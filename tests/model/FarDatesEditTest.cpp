// Nodes whose x lies at an end of int: dates before the time scale (x -1)
// or so far along it that their x passes the largest int. Files give both:
// the kept fuzzing finding holds one node of each kind, and a file's scale
// may carry any unit width (at 2 000 000 000 pixels a day every date from the
// scale's second day on is at the largest int). Adding works next to such
// nodes lays out arrows from those x positions; under the sanitizer build an
// overflow there ends the test.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>

#include "model/Calendar.h"
#include "model/NetPlanDoc.h"
#include "model/Node.h"
#include "model/VelkoryProject.h"
#include "model/WorkDialogArgs.h"
#include "tests/support/EditingBuilder.h"
#include "tests/support/NetworkTestDriver.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessageBox.h"

TEST(FarDatesEdit, WorksAddedAroundNodesOutsideTheScaleKeepTheNetworkSound)
{
    struct Case {
        const char* name;
        std::function<BOOL(CVelkoryject&, int early, int late)> add;
    };
    const Case cases[] = {
        {"after the far node", [](CVelkoryject& p, int, int late) { return p.AddWorkAfterNode(late, COleDateTimeSpan(2.0)); }},
        {"before the early node",
         [](CVelkoryject& p, int early, int) { return p.AddWorkBeforeNode(early, COleDateTimeSpan(2.0)); }},
        {"between them", [](CVelkoryject& p, int early, int late) { return p.AddWorkBetweenNodes(early, late); }},
    };
    const std::filesystem::path file =
        std::filesystem::path(VELKORY_SOURCE_DIR) / "tests/fuzz/findings/prj/stagger-far-dates.prj";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessageBox messages;
        CNetPlanDoc doc;
        doc.m_bAutoDelete = FALSE;
        ASSERT_TRUE(doc.OnOpenDocument(file.string().c_str()));
        CVelkoryject& project = doc.GetProject();
        CCalendar* scale = project.GetTimeScale();
        ASSERT_NE(scale, nullptr);
        scale->RestoreScale(scale->GetUnit(), 2000000000);
        int early = -1;
        int late = -1;
        for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i) {
            const int x = project.m_arrNodes.GetAt(i)->m_nX;
            if (x == -1)
                early = static_cast<int>(i);
            else if (x == INT_MAX)
                late = static_cast<int>(i);
        }
        ASSERT_GE(early, 0);
        ASSERT_GE(late, 0);

        ScriptedDialogs dialogs;
        dialogs.On(IDD_WORK_INFO, [&project](CDialogArgs& args) -> INT_PTR {
            EditingBuilder::WorkSpec entry;
            entry.code = "N";
            entry.duration = 2;
            EditingBuilder::Enter(project, *static_cast<CWorkDialogArgs&>(args).m_pWork, entry);
            return IDOK;
        });
        EXPECT_TRUE(c.add(project, early, late));
        EXPECT_NE(project.FindWork("N"), nullptr);
        EXPECT_EQ(NetworkTestDriver(project).CheckInvariants(), "");
    }
}
