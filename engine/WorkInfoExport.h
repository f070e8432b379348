#pragma once
// The work-information file a sibling program reads back: fourteen lines per
// work of the main project's flat work list, written into the exchange
// folder the sibling registers under its key.

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CVelkoryject;

// Writes "<CommPath>/<title>.txt" for the project's document. FALSE, writing
// nothing, when the document carries no sibling mark or the sibling's folder
// is not registered or does not exist. A file that cannot be created throws
// CFileException*.
BOOL ExportProjectWorkInfo(const CVelkoryject& project);

// The file name for a document title: a trailing ".prj" is dropped when the
// title is longer than those four characters, folder separators are
// removed, and ".txt" is appended.
CString MakeWorkInfoFileName(const CString& strTitle);

// The content of the file: the fourteen CR LF lines of every flat work.
CString FormatWorkInfo(const CVelkoryject& project);
