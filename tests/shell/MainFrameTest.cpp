/*
 * Each test starts the whole program and examines its main frame: the tool bar, the status bar,
 * the keys, the system menu, the document menu and the commands that are enabled. Expected ids,
 * counts and texts are written out as literals, so a change to the program's resources has to be
 * matched here. Two helpers turn a menu tree into plain lists that can be compared. Some tests
 * load the document menu straight from the resources, while others read the menu the frame has at
 * that moment, which changes when a document opens or closes.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/NetPlanDoc.h"
#include "platform/core/TextCodec.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ResourceImages.h"
#include "platform/ui/Resources.h"
#include "shell/MainFrame.h"
#include "shell/ShellResources.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

// The text's bytes: GBK, as the literals of this file are.
std::string Text(const CString& gbk) { return gbk.GetString(); }

// Every command of a menu tree with its text.
void CollectCommands(const CMenu& menu, std::vector<std::pair<UINT, CString>>& out)
{
    // Walks depth first, so commands come out in menu order. A popup adds its children but not its
    // own text, and separators are dropped.
    for (const CMenu::Item& item : menu.Items()) {
        if (item.pSubMenu)
            CollectCommands(*item.pSubMenu, out);
        else if (!(item.nFlags & MF_SEPARATOR))
            out.emplace_back(item.nID, item.strText);
    }
}

// Looks at the top level only and keeps the mnemonics, so the expected texts carry their (&F)
// parts.
std::vector<std::string> PopupTexts(const CMenu& menu)
{
    std::vector<std::string> texts;
    for (const CMenu::Item& item : menu.Items())
        if (item.pSubMenu)
            texts.push_back(Text(item.strText));
    return texts;
}

class MainFrameTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so no test touches the
    // frame of a program that did not start.
    void SetUp() override { ASSERT_TRUE(program.Start()); }
    CMainFrame& Frame() { return program.Frame(); }
    RunningProgram program;
};

TEST_F(MainFrameTest, ToolBarHoldsTheCommandsInTheirPlacesEachWithAPicture)
{
    CToolBar& bar = Frame().m_wndToolBar;
    // The 38 places are 33 buttons and 5 separators. A wrong count ends the test before the loop
    // indexes the command list by place.
    ASSERT_EQ(bar.GetCount(), 38);
    int separators = 0;
    for (int i = 0; i < bar.GetCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bar.GetItemID(i), MainToolBarCommands()[static_cast<std::size_t>(i)]);
        // An id of zero marks a separator, which has no picture to check.
        if (bar.GetItemID(i) == 0) {
            ++separators;
            continue;
        }
        EXPECT_TRUE(bar.HasButtonImage(i));
        EXPECT_TRUE(AfxHasImage(ImageKind::ToolButton, bar.GetItemID(i)));
        EXPECT_EQ(AfxImageSize(ImageKind::ToolButton, bar.GetItemID(i)), CSize(18, 18));
    }
    EXPECT_EQ(separators, 5);
    // Places count the separators too. These four lines pin both directions of the lookup, from
    // place to command and from command to place.
    EXPECT_EQ(bar.GetItemID(10), 32771u);
    EXPECT_EQ(bar.GetItemID(21), 32919u);
    EXPECT_EQ(bar.CommandToIndex(32774), 13);
    EXPECT_EQ(bar.CommandToIndex(32827), 16);
    CString text;
    bar.GetWindowText(text);
    EXPECT_EQ(Text(text), "工具栏");
}

TEST_F(MainFrameTest, StatusBarHasSixPanesOfIdZeroWithFiveFixedWidths)
{
    CStatusBar& bar = Frame().m_wndStatusBar;
    ASSERT_EQ(bar.GetCount(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Starts at a value no pane should have, so a call that left the id untouched would fail
        // the check for zero.
        UINT id = 99;
        UINT style = 0;
        int width = 0;
        bar.GetPaneInfo(i, id, style, width);
        EXPECT_EQ(id, 0u);
        // The first pane is exempt from the width and style checks; the other five must be 100
        // wide and must not stretch.
        if (i > 0) {
            EXPECT_EQ(width, 100);
            EXPECT_EQ(style & SBPS_STRETCH, 0u);
        }
    }
    CString text;
    bar.GetWindowText(text);
    EXPECT_EQ(Text(text), "状态栏");
    // The views write the panes through the frame's services.
    ASSERT_EQ(GetMainFrameServices(), static_cast<IMainFrameServices*>(&Frame()));
    // Written through the services and read back from the bar itself, which shows that both reach
    // the same pane.
    GetMainFrameServices()->SetPaneText(3, "12");
    EXPECT_EQ(Text(bar.GetPaneText(3)), "12");
    EXPECT_TRUE(GetMainFrameServices()->IsRowFlagHidden());
    EXPECT_TRUE(GetMainFrameServices()->IsLabourHidden());
}

TEST_F(MainFrameTest, AcceleratorTableMapsTheKeys)
{
    const std::vector<ACCEL>* table = AfxLoadAccelerators(IDR_MAINFRAME);
    ASSERT_NE(table, nullptr);
    struct Row {
        const char* name;
        BYTE fVirt;
        WORD key;
        UINT cmd;
    } rows[] = {
        {"Ctrl+O", FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
        {"Alt+Backspace", FVIRTKEY | FALT, VK_BACK, ID_EDIT_UNDO},
        {"Ctrl+Num+", FVIRTKEY | FCONTROL, VK_ADD, 32782},
        {"Ctrl+Num-", FVIRTKEY | FCONTROL, VK_SUBTRACT, 32783},
        {"Shift+F6", FVIRTKEY | FSHIFT, VK_F6, ID_PREV_PANE},
        {"F6", FVIRTKEY, VK_F6, ID_NEXT_PANE},
        {"F8", FVIRTKEY, VK_F8, 32959},
        {"Shift+Ins", FVIRTKEY | FSHIFT, VK_INSERT, 57637},
    };
    // The eight rows are a sample of the 24 entries. Flags are compared as a whole, so F6 does not
    // match the entry for Shift+F6.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int found = 0;
        for (const ACCEL& a : *table)
            if (a.fVirt == row.fVirt && a.key == row.key) {
                ++found;
                EXPECT_EQ(a.cmd, row.cmd);
            }
        // Exactly one match is wanted: zero means the key is missing, two that it is mapped twice.
        EXPECT_EQ(found, 1);
    }
    EXPECT_EQ(table->size(), 24u);
}

TEST_F(MainFrameTest, SystemMenuEndsWithAlwaysOnTopAfterASeparator)
{
    // FALSE asks for the menu as it stands; TRUE would put the standard system menu back and lose
    // the added item.
    CMenu* menu = Frame().GetSystemMenu(FALSE);
    const UINT count = menu->GetMenuItemCount();
    // The count is unsigned, so count - 2 would wrap to a huge position if there were fewer than
    // two items.
    ASSERT_GE(count, 2u);
    EXPECT_EQ(menu->GetMenuState(count - 2, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(menu->GetMenuItemID(static_cast<int>(count - 1)), IDM_ALWAYS_ON_TOP);
    CString text;
    menu->GetMenuString(count - 1, text, MF_BYPOSITION);
    EXPECT_EQ(Text(text), "总在最前面(&T)");

    // The item's check follows the window's state.
    Frame().SendMessage(WM_SYSCOMMAND, IDM_ALWAYS_ON_TOP, 0);
    EXPECT_NE(Frame().GetExStyle() & WS_EX_TOPMOST, 0u);
    EXPECT_EQ(menu->GetMenuState(IDM_ALWAYS_ON_TOP, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    // The same command switches the state back, so both the window style and the check mark are
    // seen going on and off.
    Frame().SendMessage(WM_SYSCOMMAND, IDM_ALWAYS_ON_TOP, 0);
    EXPECT_EQ(Frame().GetExStyle() & WS_EX_TOPMOST, 0u);
    EXPECT_EQ(menu->GetMenuState(IDM_ALWAYS_ON_TOP, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

TEST_F(MainFrameTest, DocumentMenuHoldsEveryCommandWithItsTextAndAString)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_PRJTYPE));
    EXPECT_EQ(PopupTexts(menu), (std::vector<std::string>{"文件(&F)", "编辑(&E)", "查看(&V)", "工程(&P)", "数据(&D)",
                                                          "设置(&S)", "帮助(&H)"}));
    std::vector<std::pair<UINT, CString>> commands;
    CollectCommands(menu, commands);
    // Inserting an id a second time reports false, which exposes a command that stands in two
    // places of the menu.
    std::set<UINT> ids;
    for (const auto& [id, text] : commands) {
        EXPECT_TRUE(ids.insert(id).second) << id << " twice";
        // Every command but the recent files has a prompt and a tip.
        CString prompt;
        // This item is a placeholder that the recent files replace, so it needs no string of its
        // own.
        if (id != ID_FILE_MRU_FILE1) {
            EXPECT_TRUE(AfxLoadString(id, prompt)) << id;
            // Find gives -1 when there is no line break and 0 when nothing stands before it, so at
            // least 1 demands a prompt followed by a tip.
            EXPECT_GE(prompt.Find('\n'), 1) << id;
        }
    }
    // The commands of the main frame's table that have a menu text, the
    // class library's file commands, export, about and help.
    const std::set<UINT> expected = {
        32771, 32772, 32773, 32774, 32799, 32959, 32874, 32782, 32783, 32949, 32950, 32925, 32827, 32823, 32824,
        32826, 32828, 32919, 32918, 32963, 32964, 32786, 32788, 32789, 32822, 32929, 32793, 32795, 32794, 32808,
        32931, 32934, 32791, 32800, 32792, 32801, 32873, 32933, 57643, 57644, 57667, 57603, 57604, 57609,
        57600, 57601, 57602, 57606, 57607, 57616, 57665, 32920, 57664};
    // Comparing whole sets catches a missing command as well as an extra one. A new menu command
    // must be added to the list above.
    EXPECT_EQ(ids, expected);

    const struct {
        UINT id;
        const char* text;
    } texts[] = {
        {32771, "时标双代号图(&C)"},    {32799, "劳动力曲线图(&L)\tF7"},     {32933, "Office XP 样式(&O)"},
        {57604, "另存为(&A)..."},       {32920, "输出到图形文件(&E)..."},    {57664, "关于(&A)..."},
        {57667, "帮助(&H)\tF1"},        {32774, "横道图(甘特图)(&G)"},        {32782, "时标放大(&E)\tCtrl +"},
    };
    for (const auto& t : texts) {
        CString text;
        menu.GetMenuString(t.id, text, MF_BYCOMMAND);
        EXPECT_EQ(Text(text), t.text) << t.id;
    }
    // A prompt is the menu text without mnemonic, key and dots.
    EXPECT_EQ(Text(AfxCommandPrompt(32774)), "横道图(甘特图)");
    // The menu text "时标放大(&E)\tCtrl +" loses its mnemonic and its key. The brackets in 横道图(甘特图)
    // above belong to the name and stay.
    EXPECT_EQ(Text(AfxCommandPrompt(32782)), "时标放大");
    EXPECT_EQ(Text(AfxCommandPrompt(ID_FILE_SAVE_AS)), "另存为");
}

TEST_F(MainFrameTest, MenuFollowsWhetherADocumentIsOpen)
{
    // Asks the frame for its menu on every call, since opening or closing a document changes what
    // it shows.
    auto popups = [this] { return PopupTexts(*Frame().GetMenu()); };
    EXPECT_EQ(popups(), (std::vector<std::string>{"文件(&F)", "查看(&V)", "帮助(&H)"}));
    program.App().OpenDocumentFile(RunningProgram::SamplePath());
    EXPECT_EQ(popups().size(), 7u);
    EXPECT_NE(Frame().GetMenu()->FindItem(ID_FILE_SAVE_AS), nullptr);
    Frame().SendMessage(WM_COMMAND, ID_FILE_CLOSE, 0);
    EXPECT_EQ(popups().size(), 3u);
    EXPECT_EQ(Frame().GetMenu()->FindItem(ID_FILE_SAVE_AS), nullptr);
}

TEST_F(MainFrameTest, WithoutADocumentEveryDocumentCommandIsDisabled)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_PRJTYPE));
    std::vector<std::pair<UINT, CString>> commands;
    CollectCommands(menu, commands);
    // What works without a document: the application's own commands.
    const std::set<UINT> always = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_PRINT_SETUP, ID_APP_EXIT};
    for (const auto& [id, text] : commands) {
        if (id == ID_FILE_MRU_FILE1)
            continue;
        // A fresh state for each command keeps the result of one from leaking into the next. TRUE
        // has a command that nobody handles disabled.
        CCmdUIState state;
        state.m_nID = id;
        state.DoUpdate(&Frame(), TRUE);
        EXPECT_EQ(state.m_bEnabled, always.count(id) ? TRUE : FALSE) << id << " " << Text(text);
    }
    // The same pass over the tool bar.
    Frame().UpdateCmdUI();
    CToolBar& bar = Frame().m_wndToolBar;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const UINT id = bar.GetItemID(i);
        if (id != 0) {
            // The set's count is 0 or 1, so a button must be enabled exactly when its command is
            // in the list.
            EXPECT_EQ((bar.GetButtonStyle(i) & TBBS_DISABLED) == 0, always.count(id) == 1) << id;
        }
    }
}

TEST_F(MainFrameTest, RecentFilesShowInTheFileMenu)
{
    CMenu* file = Frame().GetMenu()->GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    // Collects the items whose ids lie in the recent file range and marks the grey ones, so text
    // and state are compared in one go.
    auto recentItems = [file] {
        std::vector<std::string> texts;
        for (const CMenu::Item& item : file->Items())
            if (item.nID >= ID_FILE_MRU_FILE1 && item.nID <= ID_FILE_MRU_LAST)
                texts.push_back(Text(item.strText) + ((item.nFlags & MF_GRAYED) ? " (grey)" : ""));
        return texts;
    };
    const UINT before = file->GetMenuItemCount();
    // With no recent files the placeholder stays, greyed.
    file->UpdateItems(&Frame(), TRUE);
    EXPECT_EQ(recentItems(), std::vector<std::string>{"最近的文件 (grey)"});

    program.App().AddToRecentFileList("/plans/a&b.prj");
    program.App().AddToRecentFileList("/plans/二号楼.prj");
    file->UpdateItems(&Frame(), TRUE);
    // The latest file comes first. The & of a&b.prj is doubled so that the menu shows it instead
    // of taking it as a mnemonic.
    EXPECT_EQ(recentItems(), (std::vector<std::string>{"&1 /plans/二号楼.prj", "&2 /plans/a&&b.prj"}));
    // The placeholder was already counted in before, so two entries in its place add only one
    // item.
    EXPECT_EQ(file->GetMenuItemCount(), before + 1);
    // A second pass replaces the entries rather than adding to them.
    file->UpdateItems(&Frame(), TRUE);
    EXPECT_EQ(file->GetMenuItemCount(), before + 1);
    // The entries take the placeholder's place within the menu, so Exit must still be the last
    // item.
    const CMenu::Item* last = file->GetItem(file->GetMenuItemCount() - 1);
    EXPECT_EQ(last->nID, ID_APP_EXIT);
}

} // namespace
