#pragma once
// The program's resources: the string table, menus and accelerator tables,
// registered by id by whoever defines them (the shell) and loaded by id by
// the frames, bars and status prompts.

#include <functional>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CMenu;

// Strings. A command's string is its status prompt, then '\n' and its tip.
void AfxRegisterString(UINT nID, const CString& text);
// FALSE (and an empty text) when the id has no string.
BOOL AfxLoadString(UINT nID, CString& rText);
// The text of a command's string before the line break.
CString AfxCommandPrompt(UINT nID);

// Menus are built by a function that fills an empty menu.
void AfxRegisterMenu(UINT nID, std::function<void(CMenu&)> build);
BOOL AfxLoadMenu(UINT nID, CMenu& rMenu);

// Accelerators.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

// Tool bars: the command of every button in order, 0 for a separator, and
// the size of the buttons' pictures (ResourceImages.h: ImageKind::ToolButton
// by command id); a loaded bar sizes its buttons to fit them.
void AfxRegisterToolBar(UINT nID, std::vector<UINT> commands, SIZE sizeImage = SIZE{16, 15});
// Null when the id has no tool bar.
const std::vector<UINT>* AfxLoadToolBar(UINT nID);
// The picture size the bar was registered with; (0, 0) for no bar.
CSize AfxToolBarImageSize(UINT nID);

void AfxRegisterAccelerators(UINT nID, std::vector<ACCEL> table);
// Null when the id has no table.
const std::vector<ACCEL>* AfxLoadAccelerators(UINT nID);
