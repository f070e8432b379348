/*
 * Holds the program's menus, tool bar, shortcuts and command texts as tables and hands them to the
 * class library's registries. RegisterShellResources is the entry: it makes the images available,
 * registers the fixed strings, derives each menu command's prompt and tip from its menu text, and
 * then registers menus, tool bar, pictures and keys. The command id is what ties the tables
 * together, so a new command usually needs an entry in several of them. Nothing here carries a
 * command out.
 */
#include "shell/ShellResources.h"

#include <QtGlobal>

#include <map>

#include "platform/core/CmdTarget.h"
#include "platform/core/String.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ResourceImages.h"
#include "platform/ui/Resources.h"
#include "viewkit/Frame.h"

// Outside every namespace, as the resource compiler's function is.
static void InitShellImages() { Q_INIT_RESOURCE(velkory_shell_images); }

namespace {

// A command of the menus: its id and its menu text.
struct Command {
    UINT id;
    const char* text;
};

// The pop-ups of the menus, in order; id 0 is a separator.
struct Popup {
    const char* text;
    std::vector<Command> items;
};

// BuildMenu tells a separator by its id 0 alone; the null text is never read as a string, because
// RegisterCommandStrings skips id 0.
const Command kSeparator{0, nullptr};

// The recent files take the place of their first entry.
const Command kRecentFiles{ID_FILE_MRU_FILE1, "最近的文件"};

// In the texts '&' marks the mnemonic and a tab sets off the shortcut. The shortcut is only shown
// here; the key itself is bound in the accelerator list at the end, so both have to change
// together.
const Popup kFileWithDocument{"文件(&F)",
                              {{ID_FILE_NEW, "新建(&N)\tCtrl+N"},
                               {ID_FILE_OPEN, "打开(&O)...\tCtrl+O"},
                               {ID_FILE_CLOSE, "关闭(&C)"},
                               {ID_FILE_SAVE, "保存(&S)\tCtrl+S"},
                               {ID_FILE_SAVE_AS, "另存为(&A)..."},
                               kSeparator,
                               {ID_FILE_EXPORT_IMAGE, "输出到图形文件(&E)..."},
                               kSeparator,
                               {ID_FILE_PRINT, "打印(&P)...\tCtrl+P"},
                               {ID_FILE_PRINT_PREVIEW, "打印预览(&V)"},
                               {ID_FILE_PRINT_SETUP, "打印设置(&R)..."},
                               kSeparator,
                               kRecentFiles,
                               kSeparator,
                               {ID_APP_EXIT, "退出(&X)"}}};

// Its commands carry the same texts as in the menu above. Should they ever differ, the prompt
// comes from the menu with a document, which is read first.
const Popup kFileWithoutDocument{"文件(&F)",
                                 {{ID_FILE_NEW, "新建(&N)\tCtrl+N"},
                                  {ID_FILE_OPEN, "打开(&O)...\tCtrl+O"},
                                  kSeparator,
                                  {ID_FILE_PRINT_SETUP, "打印设置(&R)..."},
                                  kSeparator,
                                  kRecentFiles,
                                  kSeparator,
                                  {ID_APP_EXIT, "退出(&X)"}}};

// The plain numbers are command ids as well; the same number names the command on the tool bar, in
// the picture table and among the accelerators.
const Popup kEdit{"编辑(&E)",
                  {{ID_EDIT_UNDO, "撤消(&U)\tCtrl+Z"},
                   {ID_EDIT_REDO, "恢复(&R)\tCtrl+Y"},
                   kSeparator,
                   {32827, "缺省查看状态(&L)"},
                   {32823, "增加任务状态(&A)"},
                   {32824, "编辑任务状态(&E)"},
                   {32826, "删除任务状态(&D)"},
                   {32828, "调整任务状态(&M)"},
                   {32919, "流水任务状态(&W)"},
                   {32918, "子网任务状态(&Z)"},
                   kSeparator,
                   {32963, "插入空行(&I)"},
                   {32964, "移去空行(&R)"}}};

const Popup kViewWithDocument{"查看(&V)",
                              {{32771, "时标双代号图(&C)"},
                               {32772, "逻辑双代号图(&A)"},
                               {32773, "单代号图(&P)"},
                               {32774, "横道图(甘特图)(&G)"},
                               kSeparator,
                               {32799, "劳动力曲线图(&L)\tF7"},
                               {32959, "显示/隐藏网络图行标注(&R)\tF8"},
                               {32874, "导航图(&N)\tF5"},
                               {32873, "显示关系线"},
                               kSeparator,
                               {32782, "时标放大(&E)\tCtrl +"},
                               {32783, "时标缩小(&H)\tCtrl -"},
                               {32949, "层高放大(&H)"},
                               {32950, "层高缩小(&I)"},
                               kSeparator,
                               {32925, "前锋线调整"},
                               kSeparator,
                               {32933, "Office XP 样式(&O)"}}};

const Popup kViewWithoutDocument{"查看(&V)", {{32933, "Office XP 样式(&O)"}}};

const Popup kProject{"工程(&P)",
                     {{32786, "工程信息(&I)..."}, {32788, "休息设置(&C)"}, {32789, "工作分类编码(&S)"}}};

const Popup kData{"数据(&D)",
                  {{32791, "过滤(&F)..."}, {32800, "重新过滤(&I)"}, kSeparator, {32792, "分组(&G)..."},
                   {32801, "重新分组(&O)"}}};

const Popup kSettings{"设置(&S)",
                      {{32822, "颜色线宽设置(&S)"},
                       {32929, "网络图行标注设置(&L)"},
                       {32793, "双代号图设置(&A)"},
                       {32795, "单代号图设置(&P)"},
                       {32794, "横道图设置(&G)"},
                       {32808, "工作表设置(&R)..."},
                       {32931, "时标设置(&C)"},
                       {32934, "劳动力曲线设置(&M)"}}};

const Popup kHelp{"帮助(&H)", {{ID_HELP_FINDER, "帮助(&H)\tF1"}, kSeparator, {ID_APP_ABOUT, "关于(&A)..."}}};

// The order here is the order on the menu bar. The lists hold pointers, so a pop-up must be an
// object that lasts as long as they do, as the constants above are.
const std::vector<const Popup*> kMenuWithDocument = {&kFileWithDocument, &kEdit, &kViewWithDocument, &kProject,
                                                     &kData, &kSettings, &kHelp};
const std::vector<const Popup*> kMenuWithoutDocument = {&kFileWithoutDocument, &kViewWithoutDocument, &kHelp};

// Commands that are on no menu: their strings only.
const Command kOtherCommands[] = {
    {32841, "重新布图"},
    {ID_NEXT_PANE, "下一窗格"},
    {ID_PREV_PANE, "上一窗格"},
};

void BuildMenu(CMenu& menu, const std::vector<const Popup*>& popups)
{
    for (const Popup* popup : popups) {
        // Each call builds fresh pop-ups and passes their ownership to the menu, so the same
        // tables can fill any number of menus.
        auto sub = std::make_unique<CMenu>();
        for (const Command& c : popup->items)
            sub->AppendMenu(c.id == 0 ? MF_SEPARATOR : MF_STRING, c.id, c.text);
        menu.AppendPopup(std::move(sub), popup->text);
    }
}

// The prompt and the tip of a command, both its menu text without the
// mnemonic, the shortcut and the trailing dots: "时标放大\n时标放大".
CString PromptOf(const char* menuText)
{
    // A trace: "打开(&O)...\tCtrl+O" loses the tab and what follows, then "(&O)", then the dots, and
    // "打开\n打开" is returned.
    CString text(menuText);
    if (const int tab = text.Find('\t'); tab >= 0)
        text = text.Left(tab);
    // The search is for "(&", not for a bracket alone, and the closing bracket is looked for from
    // there on. So "横道图(甘特图)(&G)" keeps its first pair of brackets and becomes "横道图(甘特图)". Without
    // a closing bracket the text is left uncut.
    if (const int mnemonic = text.Find("(&"); mnemonic >= 0 && text.Find(')', mnemonic) >= 0)
        text = text.Left(mnemonic) + text.Mid(text.Find(')', mnemonic) + 1);
    text.Replace("...", "");
    text.Replace("&", "");
    text.Trim();
    return text + "\n" + text;
}

void RegisterCommandStrings()
{
    // Gathers the texts by id first, so a command on both menus is registered once; emplace keeps
    // the first text it gets for an id.
    std::map<UINT, const char*> texts;
    for (const auto* menu : {&kMenuWithDocument, &kMenuWithoutDocument})
        for (const Popup* popup : *menu)
            for (const Command& c : popup->items)
                if (c.id != 0 && c.id != ID_FILE_MRU_FILE1)
                    texts.emplace(c.id, c.text);
    // None of these ids is on a menu, so the texts given here are the ones registered.
    for (const Command& c : kOtherCommands)
        texts.emplace(c.id, c.text);
    for (const auto& [id, text] : texts)
        AfxRegisterString(id, PromptOf(text));
    // The recent files take four ids in a row and share one text. The first of them was left out
    // above, so its menu text does not become its prompt.
    for (UINT id = ID_FILE_MRU_FILE1; id < ID_FILE_MRU_FILE1 + 4; ++id)
        AfxRegisterString(id, "打开此文档\n打开此文档");
}

// The pictures of tool bar 128, one file a command.
struct ButtonPicture {
    UINT id;
    // The bare name; RegisterShellResources adds the resource folder and ".png".
    const char* file;
};

// Covers every button of kToolBar. The order is free, since a picture is registered under its
// command id, but a button added there needs an entry here too.
constexpr ButtonPicture kButtonPictures[] = {
    {ID_FILE_NEW, "file-new"},          {ID_FILE_OPEN, "file-open"},        {ID_FILE_SAVE, "file-save"},
    {32786, "project-info"},            {ID_FILE_PRINT, "file-print"},      {ID_FILE_PRINT_PREVIEW, "print-preview"},
    {ID_EDIT_UNDO, "edit-undo"},        {ID_EDIT_REDO, "edit-redo"},        {32771, "view-scaled-arrow"},
    {32772, "view-logic-arrow"},        {32773, "view-precedence"},         {32774, "view-bar-chart"},
    {32799, "view-labour"},             {32827, "mode-view"},               {32823, "mode-add"},
    {32824, "mode-edit"},               {32826, "mode-delete"},             {32828, "mode-adjust"},
    {32919, "mode-flow"},               {32918, "mode-subnet"},             {32874, "view-navigator"},
    {32782, "scale-wider"},             {32783, "scale-narrower"},          {32949, "rows-higher"},
    {32950, "rows-lower"},              {32931, "settings-scale"},          {32822, "settings-colours"},
    {32793, "settings-arrow"},          {32808, "settings-table"},          {32794, "settings-bar-chart"},
    {32873, "relation-lines"},          {32934, "settings-labour"},         {32788, "calendars"},
};

// The buttons from left to right; a 0 separates groups.
const std::vector<UINT> kToolBar = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 32786, 0, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_EDIT_UNDO,
    ID_EDIT_REDO, 0, 32771, 32772, 32773, 32774, 32799, 0, 32827, 32823, 32824, 32826, 32828, 32919, 32918, 0,
    32874, 32782, 32783, 32949, 32950, 0, 32931, 32822, 32793, 32808, 32794, 32873, 32934, 32788,
};

// With FVIRTKEY the key of an entry is a virtual-key code, not a character. Capital letters such
// as 'N' are equal to their codes, which is why they can stand in the list below.
constexpr BYTE kCtrl = FVIRTKEY | FCONTROL;
constexpr BYTE kShift = FVIRTKEY | FSHIFT;
constexpr BYTE kAlt = FVIRTKEY | FALT;

} // namespace

// The list includes the zeros between groups, so a caller that wants only commands has to skip
// them.
const std::vector<UINT>& MainToolBarCommands() { return kToolBar; }

void RegisterShellResources()
{
    // Comes first: the ":/velkory/shell/" paths used further down exist only once the compiled-in
    // Qt resources are registered.
    InitShellImages();
    AfxRegisterString(AFX_IDS_APP_TITLE, "verudu");
    AfxRegisterString(IDR_MAINFRAME, "verudu软件\nverudu软件");
    // Seven fields in the fixed order the class library reads for a document type, among them the
    // document name, the file filter, the extension and the registered type. They are told apart
    // by position alone, so a dropped line break would shift all that follow.
    AfxRegisterString(IDR_PRJTYPE, "\nPrj\nPrj\nverudu(*.prj)\n.prj\nVelkory.Document\nverudu文件");
    AfxRegisterString(IDP_OLE_INIT_FAILED, "OLE 程序初始化失败。请确认 OLE 库程序是正确的版本。");
    AfxRegisterString(AFX_IDS_IDLEMESSAGE, "如需帮助，请按F1键");
    // Works through the tables above; the ids registered directly before it are not in them.
    RegisterCommandStrings();

    // What is registered is a function that fills a menu, not a finished menu, so the tables are
    // read when one is built.
    AfxRegisterMenu(IDR_MAINFRAME, [](CMenu& menu) { BuildMenu(menu, kMenuWithoutDocument); });
    AfxRegisterMenu(IDR_PRJTYPE, [](CMenu& menu) { BuildMenu(menu, kMenuWithDocument); });

    AfxRegisterToolBar(IDR_MAINFRAME, kToolBar, SIZE{18, 18});
    for (const ButtonPicture& p : kButtonPictures) {
        // The CString at the front makes each + join strings; two plain literals could not be
        // added.
        const CString file = CString(":/velkory/shell/") + p.file + ".png";
        AfxRegisterImage(ImageKind::ToolButton, p.id, file);
    }

    // A command may have more than one key, as undo has Ctrl+Z and Alt+Backspace. Several of the
    // plain numbers, such as 57635 and 32904, are on neither menu, so no text is registered here
    // for them.
    AfxRegisterAccelerators(IDR_MAINFRAME, {
                                               {kCtrl, 'N', ID_FILE_NEW},
                                               {kCtrl, 'O', ID_FILE_OPEN},
                                               {kCtrl, 'S', ID_FILE_SAVE},
                                               {kCtrl, 'P', ID_FILE_PRINT},
                                               {kCtrl, 'Z', ID_EDIT_UNDO},
                                               {kAlt, VK_BACK, ID_EDIT_UNDO},
                                               {kCtrl, 'Y', ID_EDIT_REDO},
                                               {kCtrl, 'X', 57635},
                                               {kShift, VK_DELETE, 57635},
                                               {kCtrl, 'C', 57634},
                                               {kCtrl, VK_INSERT, 57634},
                                               {kCtrl, 'V', 57637},
                                               {kShift, VK_INSERT, 57637},
                                               {kCtrl, 'F', 32904},
                                               {kCtrl, 'R', 32873},
                                               {kCtrl, VK_ADD, 32782},
                                               {kCtrl, VK_SUBTRACT, 32783},
                                               {FVIRTKEY, VK_F1, ID_HELP_FINDER},
                                               {kShift, VK_F1, 57669},
                                               {FVIRTKEY, VK_F5, 32874},
                                               {FVIRTKEY, VK_F6, ID_NEXT_PANE},
                                               {kShift, VK_F6, ID_PREV_PANE},
                                               {FVIRTKEY, VK_F7, 32799},
                                               {FVIRTKEY, VK_F8, 32959},
                                           });
}
