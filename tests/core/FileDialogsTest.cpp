// The open-file question of the model: answered by whatever is installed,
// cancelled when nothing is, and the path untouched on a cancel.

#include <gtest/gtest.h>

#include "platform/core/FileDialogs.h"

namespace {

// Stands in for the user: an empty answer acts as a cancel and leaves the path alone, any other
// answer becomes the chosen path.
class AnsweringDialogs : public IFileDialogs {
public:
    BOOL PromptForOpenFile(const CString& title, const CString& filter, CString& path) override
    {
        askedTitle = title;
        askedFilter = filter;
        if (answer.IsEmpty())
            return FALSE;
        path = answer;
        return TRUE;
    }
    CString answer;
    CString askedTitle;
    CString askedFilter;
};

TEST(FileDialogsSeam, InstalledDialogsAnswerAndCancelLeavesThePath)
{
    AnsweringDialogs dialogs;
    // The installed object is a local, so the earlier one is kept and put back before the test
    // ends; otherwise a pointer to a dead object would remain installed.
    IFileDialogs* previous = SetFileDialogs(&dialogs);
    dialogs.answer = "/tmp/sub.prj";
    CString path = "before";
    EXPECT_TRUE(PromptForOpenFile("引入", "项目文件 (*.prj)|*.prj||", path));
    EXPECT_EQ(path, CString("/tmp/sub.prj"));
    EXPECT_EQ(dialogs.askedTitle, CString("引入"));
    EXPECT_EQ(dialogs.askedFilter, CString("项目文件 (*.prj)|*.prj||"));

    dialogs.answer.Empty();
    EXPECT_FALSE(PromptForOpenFile("引入", "", path));
    EXPECT_EQ(path, CString("/tmp/sub.prj"));

    EXPECT_EQ(SetFileDialogs(previous), &dialogs);
    // With the earlier state restored and no dialogs installed, the question counts as cancelled,
    // even with null title and filter.
    EXPECT_FALSE(PromptForOpenFile(nullptr, nullptr, path));
    EXPECT_EQ(path, CString("/tmp/sub.prj"));
}

} // namespace
