/*
 * Holds strings, menu builders, accelerator tables and tool bars in maps keyed by resource id,
 * inside one static table built at first use. Registering an id again overwrites what it held;
 * loading an unknown id yields FALSE, null or a zero size. A tool bar's commands and its picture
 * size sit in two maps that are written together.
 */
#include "platform/ui/Resources.h"

#include <map>

#include "platform/ui/Menu.h"

namespace {

struct Table {
    std::map<UINT, CString> strings;
    std::map<UINT, std::function<void(CMenu&)>> menus;
    std::map<UINT, std::vector<ACCEL>> accelerators;
    std::map<UINT, std::vector<UINT>> toolBars;
    std::map<UINT, CSize> toolBarImageSizes;
};

Table& Resources()
{
    static Table t;
    return t;
}

} // namespace

void AfxRegisterString(UINT nID, const CString& text) { Resources().strings[nID] = text; }

BOOL AfxLoadString(UINT nID, CString& rText)
{
    // A registered 0xE001 wins, since the built-in text is used only when this lookup fails.
    const auto it = Resources().strings.find(nID);
    // The status bar's idle prompt is the class library's own string.
    if (it == Resources().strings.end() && nID == 0xE001) {
        rText = "如需帮助，请按F1键";
        return TRUE;
    }
    if (it == Resources().strings.end()) {
        rText.Empty();
        return FALSE;
    }
    rText = it->second;
    return TRUE;
}

// "Open a file\nOpen" gives "Open a file". An id without a string gives an empty prompt, because
// AfxLoadString empties the text.
CString AfxCommandPrompt(UINT nID)
{
    CString text;
    AfxLoadString(nID, text);
    const int lineBreak = text.Find('\n');
    return lineBreak >= 0 ? text.Left(lineBreak) : text;
}

void AfxRegisterMenu(UINT nID, std::function<void(CMenu&)> build) { Resources().menus[nID] = std::move(build); }

BOOL AfxLoadMenu(UINT nID, CMenu& rMenu)
{
    const auto it = Resources().menus.find(nID);
    if (it == Resources().menus.end())
        return FALSE;
    // Old items go before the builder adds its own. An unknown id has already returned, leaving
    // rMenu as it was.
    rMenu.DestroyMenu();
    it->second(rMenu);
    return TRUE;
}

void AfxRegisterAccelerators(UINT nID, std::vector<ACCEL> table) { Resources().accelerators[nID] = std::move(table); }

const std::vector<ACCEL>* AfxLoadAccelerators(UINT nID)
{
    const auto it = Resources().accelerators.find(nID);
    return it == Resources().accelerators.end() ? nullptr : &it->second;
}

void AfxRegisterToolBar(UINT nID, std::vector<UINT> commands, SIZE sizeImage)
{
    Resources().toolBars[nID] = std::move(commands);
    Resources().toolBarImageSizes[nID] = sizeImage;
}

CSize AfxToolBarImageSize(UINT nID)
{
    const auto it = Resources().toolBarImageSizes.find(nID);
    return it == Resources().toolBarImageSizes.end() ? CSize(0, 0) : it->second;
}

const std::vector<UINT>* AfxLoadToolBar(UINT nID)
{
    const auto it = Resources().toolBars.find(nID);
    return it == Resources().toolBars.end() ? nullptr : &it->second;
}
