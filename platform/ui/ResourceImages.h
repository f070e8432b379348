#pragma once
// The program's pictures: bitmaps, icons and cursors by resource id, and the
// pictures of tool bar buttons by the command id of the button. Each is an
// image file drawn for this program (PNG; ICO and BMP read too), named by a
// path: ":/..." for files compiled in through a Qt resource file, any other
// path on disk. A file is read on first use.
//
// A picture whose file cannot be read never stops the program: it is
// reported once, naming its id and file, and counts as missing, so a tool
// bar button shows its tip text and a picture button its caption. The
// platform registers its own pictures (the cursors of the views, the kit's
// OK and Cancel bitmaps 321 and 322, the program icon 128); a registration
// under the same id replaces them.

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

class CBitmap;

// An icon is named by its id, as cursors are (Wnd.h).
using HICON = const void*;

enum class ImageKind { Bitmap, Icon, Cursor, ToolButton };

// The hot spot counts only for cursors: the pixel of the picture that lies
// on the pointer's position.
void AfxRegisterImage(ImageKind kind, UINT nID, const char* pszFile, POINT ptHotSpot = POINT{0, 0});
// A bitmap the program draws for itself (on a memory context), registered
// as a picture under the id; the registry keeps a copy.
void AfxRegisterBitmap(UINT nID, const CBitmap& picture);
// TRUE when the picture is registered and its file reads.
BOOL AfxHasImage(ImageKind kind, UINT nID);
// The size of the picture; (0, 0) when it is missing.
CSize AfxImageSize(ImageKind kind, UINT nID);

// Resource ids the platform itself draws.
constexpr UINT IDB_KIT_OK = 321;
constexpr UINT IDB_KIT_CANCEL = 322;
constexpr UINT IDR_PROGRAM_ICON = 128;

HICON AfxLoadIcon(UINT nIDResource);
// An icon read from an image file (path in GBK); null when it cannot be read.
HICON AfxLoadIconFile(const char* pszPath);
UINT AfxIconId(HICON hIcon); // 0 for null
