// The standard dialogs' own rules, answered by a scripted provider: the
// filter form, the default extension, the question before overwriting, the
// font and colour results, the chosen printer, and the message-box layout.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>

#include "platform/core/FileDialogs.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/FakePrinter.h"
#include "platform/ui/QtMessageBox.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempDir.h"

namespace {

// Stands in for the toolkit's dialogs: it answers from data the test fills in beforehand and keeps
// what each dialog was asked to show, so both directions can be checked after DoModal.
class ScriptedProvider : public ICommonDialogProvider {
public:
    // The provider is one global slot, so construction installs this object and destruction puts
    // back whatever was there. Nested providers therefore have to be destroyed in the reverse
    // order of their creation, which scoping gives for free.
    ScriptedProvider() : m_previous(SetCommonDialogProvider(this)) {}
    ~ScriptedProvider() override { SetCommonDialogProvider(m_previous); }

    BOOL ChooseFile(const FileDialogRequest& request, CString& path) override
    {
        // Recorded before the script is looked at, so a call that ends as a cancel is counted as
        // well.
        requests.push_back(request);
        // An exhausted script means the user cancelled; the caller's path is left untouched. A
        // dialog that asks more often than the test planned thus ends in a cancel instead of
        // looping.
        if (files.empty())
            return FALSE;
        path = files.front();
        files.pop_front();
        return TRUE;
    }
    BOOL ChooseFont(LOGFONT& lf, COLORREF& color, DWORD) override
    {
        // The incoming font and colour are copied before the answer overwrites them, because the
        // same two references carry the start values in and the choice out.
        shownFont = lf;
        shownColor = color;
        if (!answerFont)
            return FALSE;
        std::strcpy(lf.lfFaceName, "Arial");
        lf.lfHeight = -16;
        color = RGB(200, 0, 0);
        return TRUE;
    }
    BOOL ChooseColor(COLORREF& color) override
    {
        shownColor = color;
        color = RGB(1, 2, 3);
        return TRUE;
    }
    BOOL ChoosePrinter(PrintDialogRequest& request) override
    {
        printerShown = request.deviceName;
        // The answers are written into the request even when answerPrinter is false, so a
        // cancelled dialog sees a changed request together with FALSE. The page-range flag is
        // or-ed in to keep the caller's other flags.
        request.copies = 3;
        request.flags |= PD_PAGENUMS;
        request.fromPage = 2;
        request.toPage = 5;
        return answerPrinter;
    }

    std::deque<CString> files;
    std::vector<FileDialogRequest> requests;
    bool answerFont = true;
    bool answerPrinter = true;
    LOGFONT shownFont{};
    COLORREF shownColor = 0;
    CString printerShown;

private:
    ICommonDialogProvider* m_previous;
};

TEST(CommonDialogs, FilterInTheBarFormSplitsIntoPairsAndStepsOverTwoByteCharacters)
{
    // "|" (0x7C) is the trail byte of the GBK character 0x81 0x7C.
    const CString tricky = CString("a\x81\x7C") + "|*.a|B|*.b;*.c||ignored|*.x";
    // The tricky name is a, 0x81, 0x7C; a bytewise split would cut it after 0x81. The empty piece
    // between the two bars after *.c ends the list, so the pair "ignored" is dropped and two pairs
    // remain.
    const auto pairs = ParseFileFilter(tricky);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].first, CString("a\x81\x7C"));
    EXPECT_EQ(pairs[0].second, CString("*.a"));
    EXPECT_EQ(pairs[1].second, CString("*.b;*.c"));
    EXPECT_TRUE(ParseFileFilter("").empty());
}

TEST(CommonDialogs, DefaultExtensionIsAddedOnlyToANameWithoutOne)
{
    // The rows fix where the extension is looked for: the dot in /tmp.d belongs to a folder and
    // does not count, a default given as .prj does not produce two dots, and an empty default adds
    // nothing.
    const struct {
        const char* path;
        const char* ext;
        const char* result;
    } cases[] = {
        {"/tmp/plan", "prj", "/tmp/plan.prj"},   {"/tmp/plan.txt", "prj", "/tmp/plan.txt"},
        {"/tmp.d/plan", "prj", "/tmp.d/plan.prj"}, {"/tmp/plan", ".prj", "/tmp/plan.prj"},
        {"/tmp/plan", "", "/tmp/plan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFileDialog::WithDefaultExtension(c.path, c.ext), CString(c.result)) << c.path;
}

TEST(CommonDialogs, SaveOverAnExistingFileAsksAndNoAsksForAnotherName)
{
    TempDir dir;
    // The unnamed stream is closed at the end of this statement, so old.prj is already on disk
    // when the dialog checks for it.
    std::ofstream(dir.Path() / "old.prj") << "x";
    ScriptedProvider provider;
    ScriptedMessageBox boxes;
    boxes.Answer(IDNO);
    // The first answer "old" becomes old.prj, which exists, so the question appears and is
    // answered No. The dialog then asks the provider again, gets "new", and new.prj is free, so no
    // second question follows.
    provider.files = {dir.Gbk("old"), dir.Gbk("new")};
    CFileDialog dlg(FALSE, "prj", "plan", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "项目文件 (*.prj)|*.prj||");
    dlg.m_ofn.lpstrTitle = "另存为";
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), dir.Gbk("new.prj"));
    EXPECT_EQ(dlg.GetFileName(), CString("new.prj"));
    EXPECT_EQ(dlg.GetFileExt(), CString("prj"));
    EXPECT_EQ(dlg.GetFileTitle(), CString("new"));
    ASSERT_EQ(boxes.GetShown().size(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].type, MB_YESNO | MB_ICONEXCLAMATION);
    EXPECT_NE(boxes.GetShown()[0].text.Find("old.prj"), -1);
    ASSERT_EQ(provider.requests.size(), 2u);
    EXPECT_FALSE(provider.requests[0].bOpen);
    EXPECT_EQ(provider.requests[0].title, CString("另存为"));
    EXPECT_EQ(provider.requests[0].fileName, CString("plan"));
    // The second round starts from the refused name as a full path with the extension already
    // added, not from the initial "plan".
    EXPECT_EQ(provider.requests[1].fileName, dir.Gbk("old.prj"));
}

TEST(CommonDialogs, SaveOverAnExistingFileWithYesKeepsTheName)
{
    TempDir dir;
    std::ofstream(dir.Path() / "old.prj") << "x";
    ScriptedProvider provider;
    ScriptedMessageBox boxes;
    boxes.Answer(IDYES);
    // One scripted file is enough here: after Yes the dialog must not come back to the provider,
    // which would have nothing left to answer.
    provider.files = {dir.Gbk("old.prj")};
    CFileDialog dlg(FALSE, "prj");
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), dir.Gbk("old.prj"));
}

TEST(CommonDialogs, EveryDialogCountsAsCancelledWithoutAProvider)
{
    // This relies on the other tests having put the global slot back to null; a provider left
    // installed would answer the dialogs below and hide what is being tested.
    ASSERT_EQ(GetCommonDialogProvider(), nullptr);
    CFileDialog file(TRUE);
    CFontDialog font;
    CColorDialog colour(RGB(9, 9, 9));
    CPrintDialog print(FALSE);
    EXPECT_EQ(file.DoModal(), IDCANCEL);
    EXPECT_EQ(font.DoModal(), IDCANCEL);
    EXPECT_EQ(colour.DoModal(), IDCANCEL);
    EXPECT_EQ(colour.GetColor(), RGB(9, 9, 9));
    EXPECT_EQ(print.DoModal(), IDCANCEL);
    CString path = "unchanged";
    EXPECT_FALSE(PromptForOpenFile("t", "f", path));
    EXPECT_EQ(path, CString("unchanged"));
}

TEST(CommonDialogs, FontDialogStartsFromTheRecordsFontAndReturnsFontAndColour)
{
    ScriptedProvider provider;
    LOGFONT lf{};
    std::strcpy(lf.lfFaceName, "宋体");
    lf.lfHeight = -12;
    CFontDialog dlg(&lf, CF_SCREENFONTS | CF_EFFECTS);
    // The constructor takes no colour, so the starting colour goes through the m_cf record and
    // must be set before DoModal.
    dlg.m_cf.rgbColors = RGB(0, 0, 128);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(CString(provider.shownFont.lfFaceName), CString("宋体"));
    EXPECT_EQ(provider.shownColor, RGB(0, 0, 128));
    LOGFONT chosen{};
    dlg.GetCurrentFont(&chosen);
    EXPECT_EQ(CString(chosen.lfFaceName), CString("Arial"));
    EXPECT_EQ(chosen.lfHeight, -16);
    EXPECT_EQ(dlg.GetColor(), RGB(200, 0, 0));

    // The same provider now cancels. The second dialog has to report the font it was given, so
    // chosen, which still holds Arial from the first half, must change back to the record's face.
    provider.answerFont = false;
    CFontDialog cancelled(&lf);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    cancelled.GetCurrentFont(&chosen);
    EXPECT_EQ(CString(chosen.lfFaceName), CString("宋体"));
}

TEST(CommonDialogs, ColourDialogStartsFromTheGivenColour)
{
    ScriptedProvider provider;
    CColorDialog dlg(RGB(10, 20, 30));
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(provider.shownColor, RGB(10, 20, 30));
    EXPECT_EQ(dlg.GetColor(), RGB(1, 2, 3));
}

TEST(CommonDialogs, PrintDialogKeepsTheCurrentPrinterAndItsRange)
{
    auto fake = std::make_shared<CFakePrinter>();
    // The default device is global and has to be set before the dialog runs, since the name shown
    // to the provider is expected to be this printer's.
    SetDefaultPrintDevice(fake);
    ScriptedProvider provider;
    CPrintDialog dlg(FALSE);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(provider.printerShown, fake->GetName());
    EXPECT_EQ(dlg.GetDeviceName(), fake->GetName());
    EXPECT_EQ(dlg.GetCopies(), 3);
    EXPECT_TRUE(dlg.PrintRange());
    EXPECT_EQ(dlg.GetFromPage(), 2);
    EXPECT_EQ(dlg.GetToPage(), 5);
    // The caller owns the context made from the chosen printer and has to delete it.
    HDC hdc = dlg.CreatePrinterDC();
    EXPECT_NE(hdc, nullptr);
    DeleteDC(hdc);
    provider.answerPrinter = false;
    CPrintDialog cancelled(TRUE);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // Clears the global device again so that later tests do not find the fake printer.
    SetDefaultPrintDevice(nullptr);
}

TEST(CommonDialogs, MessageBoxLayoutFollowsTheType)
{
    // A layout is up to three buttons in order with 0 for an unused place, then the answer of the
    // default button, then an icon number: 0 for none, 1 error, 2 question, 3 warning, 4
    // information. MB_DEFBUTTON3 on a box with a single button falls back to the first one.
    const struct {
        const char* name;
        UINT type;
        MessageBoxLayout layout;
    } cases[] = {
        {"ok", MB_OK, {{IDOK, 0, 0}, IDOK, 0}},
        {"ok cancel, error", MB_OKCANCEL | MB_ICONERROR, {{IDOK, IDCANCEL, 0}, IDOK, 1}},
        {"yes no, second default", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, {{IDYES, IDNO, 0}, IDNO, 2}},
        {"yes no cancel, third", MB_YESNOCANCEL | MB_DEFBUTTON3, {{IDYES, IDNO, IDCANCEL}, IDCANCEL, 0}},
        {"missing default falls back", MB_OK | MB_DEFBUTTON3 | MB_ICONWARNING, {{IDOK, 0, 0}, IDOK, 3}},
        {"information", MB_ICONINFORMATION, {{IDOK, 0, 0}, IDOK, 4}},
    };
    for (const auto& c : cases) {
        const MessageBoxLayout got = GetMessageBoxLayout(c.type);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(got.buttons[i], c.layout.buttons[i]) << c.name << " button " << i;
        EXPECT_EQ(got.defaultAnswer, c.layout.defaultAnswer) << c.name;
        EXPECT_EQ(got.icon, c.layout.icon) << c.name;
    }
}

} // namespace

namespace {

TEST(CommonDialogs, TheModelsOpenFileQuestionIsServedByTheFileDialog)
{
    TempDir dir;
    std::ofstream(dir.Path() / "sub.prj") << "x";
    InstallToolkitCommonDialogs();
    ASSERT_NE(GetFileDialogs(), nullptr);
    {
        // The inner scope matters: the destructor restores the provider that was installed before,
        // so it has to run ahead of the two resets at the end. Otherwise the slot would be filled
        // again after it was cleared.
        ScriptedProvider provider; // answers in place of the toolkit's dialog
        ScriptedMessageBox boxes;
        // The first path names no file, so an open dialog shows a message and asks again; the
        // second one exists and is accepted. That makes two requests and one box.
        provider.files = {dir.Gbk("missing.prj"), dir.Gbk("sub.prj")};
        CString path;
        EXPECT_TRUE(PromptForOpenFile("引入子网", "项目文件 (*.prj)|*.prj||", path));
        EXPECT_EQ(path, dir.Gbk("sub.prj"));
        ASSERT_EQ(provider.requests.size(), 2u);
        EXPECT_TRUE(provider.requests[0].bOpen);
        EXPECT_EQ(provider.requests[0].title, CString("引入子网"));
        EXPECT_EQ(boxes.GetShown().size(), 1u); // the missing file was refused
    }
    SetFileDialogs(nullptr);
    SetCommonDialogProvider(nullptr);
}

} // namespace
