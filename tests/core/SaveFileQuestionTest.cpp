// The save-file question: answered by whatever is installed, with the
// proposed name handed in; cancelled when nothing is installed or the
// installed dialogs cannot ask it, and the path untouched on a cancel.

#include <gtest/gtest.h>

#include "platform/core/FileDialogs.h"

namespace {

// Leaves PromptForSaveFile to the interface's own version, which the second test expects to
// cancel.
class OpenOnlyDialogs : public IFileDialogs {
public:
    BOOL PromptForOpenFile(const CString&, const CString&, CString& path) override
    {
        path = "/tmp/opened.prj";
        return TRUE;
    }
};

// Records the arguments of the save question and replies with the text in answer; an empty answer
// plays the user's cancel and leaves path alone.
class SavingDialogs : public OpenOnlyDialogs {
public:
    BOOL PromptForSaveFile(const CString& title, const CString& filter, const CString& defExt,
                           CString& path) override
    {
        askedTitle = title;
        askedFilter = filter;
        askedDefExt = defExt;
        // Must be read before path is overwritten, as the same reference carries the proposal in
        // and the result out.
        proposed = path;
        if (answer.IsEmpty())
            return FALSE;
        path = answer;
        return TRUE;
    }
    CString answer, askedTitle, askedFilter, askedDefExt, proposed;
};

} // namespace

TEST(SaveFileQuestion, InstalledDialogsSeeTheProposedNameAndAnswer)
{
    SavingDialogs dialogs;
    // The call hands back what was installed before. That is put back at the end, because dialogs
    // lives on the stack and must not stay installed after the test.
    IFileDialogs* previous = SetFileDialogs(&dialogs);
    dialogs.answer = "/tmp/plan.png";
    CString path = "/tmp/plan";
    EXPECT_TRUE(PromptForSaveFile("输出到文件", "png|*.png|", "bmp", path));
    EXPECT_EQ(path, CString("/tmp/plan.png"));
    EXPECT_EQ(dialogs.proposed, CString("/tmp/plan"));
    EXPECT_EQ(dialogs.askedTitle, CString("输出到文件"));
    EXPECT_EQ(dialogs.askedFilter, CString("png|*.png|"));
    EXPECT_EQ(dialogs.askedDefExt, CString("bmp"));

    dialogs.answer.Empty();
    EXPECT_FALSE(PromptForSaveFile("t", "f", nullptr, path));
    EXPECT_EQ(path, CString("/tmp/plan.png")) << "a cancel leaves the path";
    SetFileDialogs(previous);
}

TEST(SaveFileQuestion, WithoutDialogsThatCanAskItTheQuestionIsCancelled)
{
    IFileDialogs* previous = SetFileDialogs(nullptr);
    CString path = "keep";
    EXPECT_FALSE(PromptForSaveFile("t", "f", "x", path));
    EXPECT_EQ(path, CString("keep"));

    OpenOnlyDialogs openOnly;
    SetFileDialogs(&openOnly);
    EXPECT_FALSE(PromptForSaveFile("t", "f", "x", path));
    EXPECT_EQ(path, CString("keep"));
    SetFileDialogs(previous);
}
