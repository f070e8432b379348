/*
 * Checks the points where core code asks something of a user interface that may not be installed:
 * message boxes, modal dialogs and the wait cursor. With nothing installed, a question that offers
 * a choice is answered by declining; with a scripted or counting helper, calls are recorded and
 * answered from the script. The helpers for message boxes and wait cursors install themselves and
 * give way to the previous one when destroyed, so their scope decides which one a call reaches.
 */
#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/core/MessageBox.h"
#include "platform/core/ModalDialogs.h"
#include "platform/core/WaitCursor.h"
#include "tests/support/CountingWaitCursor.h"
#include "tests/support/Printers.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessageBox.h"

TEST(MessageBoxSeam, WithoutABoxTheAnswerChangesNothing)
{
    // The answers below hold just while no box is installed, so one left behind by another test
    // ends this one here.
    ASSERT_EQ(GetMessageBox(), nullptr);
    struct Case {
        const char* name;
        UINT type;
        int answer;
    };
    // A single button leaves IDOK as the answer. Where there is a choice the answer is the one
    // that declines: cancel, no or abort, and the default-button flag does not alter it.
    const Case cases[] = {
        {"information", MB_OK | MB_ICONINFORMATION, IDOK},
        {"ok or cancel", MB_OKCANCEL, IDCANCEL},
        {"yes or no", MB_YESNO | MB_ICONQUESTION, IDNO},
        {"yes, no or cancel", MB_YESNOCANCEL, IDCANCEL},
        {"retry or cancel", MB_RETRYCANCEL, IDCANCEL},
        {"abort, retry or ignore", MB_ABORTRETRYIGNORE, IDABORT},
        {"second button default", MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AfxMessageBox("形成了回路！", c.type), c.answer);
    }
}

TEST(MessageBoxSeam, ScriptedBoxRecordsAndAnswersInOrder)
{
    ScriptedMessageBox outer;
    {
        ScriptedMessageBox box;
        box.Answer(IDYES);
        box.Answer(IDOK);
        EXPECT_EQ(AfxMessageBox("确定要取消子网吗？", MB_YESNO), IDYES);
        EXPECT_EQ(ShowMessageBox("write error", "标题", MB_OKCANCEL), IDOK);
        // The queue is used up: the unattended answer follows.
        EXPECT_EQ(AfxMessageBox("再问", MB_OKCANCEL, 77), IDCANCEL);

        ASSERT_EQ(box.GetShown().size(), 3u);
        EXPECT_EQ(box.GetTexts(), (std::vector<CString>{"确定要取消子网吗？", "write error", "再问"}));
        EXPECT_EQ(box.GetShown()[0].type, MB_YESNO);
        EXPECT_EQ(box.GetShown()[1].caption, CString("标题"));
        EXPECT_EQ(box.GetShown()[2].helpId, 77u);
        EXPECT_EQ(box.GetUnusedAnswerCount(), 0u);
    }
    // The inner box put the outer one back.
    EXPECT_EQ(GetMessageBox(), &outer);
    AfxMessageBox("外");
    EXPECT_EQ(outer.GetTexts(), std::vector<CString>{"外"});
}

namespace {
struct DeleteWorksArgs : CDialogArgs {
    int works = 0;
    bool confirmed = false;
};
struct OtherArgs : CDialogArgs {};
} // namespace

TEST(ModalDialogSeam, UnknownOrMissingDialogsCountAsCancelled)
{
    ASSERT_EQ(GetModalDialogs(), nullptr);
    DeleteWorksArgs args;
    args.works = 3;
    EXPECT_EQ(RunModalDialog(296, args), IDCANCEL);
    EXPECT_FALSE(args.confirmed);

    CModalDialogRegistry registry;
    registry.Register(296, [](CDialogArgs& a) {
        // The ID alone does not prove the type of the arguments, so the handler checks it. The
        // cast gives null for OtherArgs and the run counts as cancelled; with works = 3, confirmed
        // becomes true.
        auto* d = dynamic_cast<DeleteWorksArgs*>(&a);
        if (!d)
            return INT_PTR{IDCANCEL};
        d->confirmed = d->works > 0;
        return INT_PTR{IDOK};
    });
    IModalDialogs* previous = SetModalDialogs(&registry);
    EXPECT_EQ(RunModalDialog(296, args), IDOK);
    EXPECT_TRUE(args.confirmed);
    OtherArgs other;
    EXPECT_EQ(RunModalDialog(296, other), IDCANCEL) << "the handler saw arguments of another dialog";
    EXPECT_EQ(RunModalDialog(137, args), IDCANCEL);
    registry.Unregister(296);
    EXPECT_FALSE(registry.IsRegistered(296));
    EXPECT_EQ(RunModalDialog(296, args), IDCANCEL);
    // The registry is local and must be uninstalled before it is destroyed.
    SetModalDialogs(previous);
}

TEST(ModalDialogSeam, ScriptedDialogsRecordEveryRun)
{
    ScriptedDialogs dialogs;
    dialogs.On(296, IDOK);
    dialogs.On(290, [](CDialogArgs& a) {
        // This cast is unchecked and holds because dialog 290 is run with DeleteWorksArgs here.
        static_cast<DeleteWorksArgs&>(a).works = 12;
        return INT_PTR{IDOK};
    });
    DeleteWorksArgs args;
    EXPECT_EQ(RunModalDialog(296, args), IDOK);
    EXPECT_EQ(RunModalDialog(290, args), IDOK);
    EXPECT_EQ(args.works, 12);
    // Dialog 134 has no script and gets the default answer, which is cancel until changed. It is
    // still recorded, hence two runs of 134 in the list.
    EXPECT_EQ(RunModalDialog(134, args), IDCANCEL);
    dialogs.SetDefaultAnswer(IDOK);
    EXPECT_EQ(RunModalDialog(134, args), IDOK);
    EXPECT_EQ(dialogs.GetRun(), (std::vector<UINT>{296, 290, 134, 134}));
    EXPECT_EQ(dialogs.CountRuns(134), 2);
}

TEST(WaitCursorSeam, EndsOnEveryWayOut)
{
    CountingWaitCursor cursor;
    try {
        // The outer and nested objects each begin once, giving depth 2. The throw destroys the
        // outer one during unwinding, so both ends are counted before the checks run.
        CWaitCursor wait;
        {
            CWaitCursor nested;
            nested.Restore();
        }
        throw std::runtime_error("failed half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(cursor.GetBegins(), 2);
    EXPECT_EQ(cursor.GetEnds(), 2);
    EXPECT_EQ(cursor.GetMaxDepth(), 2);
    EXPECT_EQ(cursor.GetRestores(), 1);

    BeginWaitCursor();
    EXPECT_EQ(cursor.GetDepth(), 1);
    EndWaitCursor();
    EXPECT_EQ(cursor.GetDepth(), 0);
}

TEST(WaitCursorSeam, TheHandlerThatBeganIsTheOneThatEnds)
{
    CountingWaitCursor first;
    // An optional lets the wait end at a chosen moment, here while second is installed. The end
    // must go to first, which saw the begin, or its depth would stay at 1.
    std::optional<CWaitCursor> wait(std::in_place);
    {
        CountingWaitCursor second;
        wait.reset();
        EXPECT_EQ(second.GetEnds(), 0);
    }
    EXPECT_EQ(first.GetDepth(), 0);
    EXPECT_EQ(first.GetEnds(), 1);
    EXPECT_EQ(GetWaitCursor(), &first);
}
