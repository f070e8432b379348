#pragma once
// What the command line asks of a start: the class library's switches
// (/Embedding, /Automation, /p, /pt, /dde, /Unregister) and the file named.
// A switch starts with '-', or with '/' when the rest is the name of a
// switch: on Linux a leading '/' is mostly the start of a path, so
// "/home/plan/a.prj" is a file. Switch names match without regard to case.

#include <vector>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CCommandLineInfo {
public:
    enum ShellCommand {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        FileNothing = -1,
    };

    CCommandLineInfo() = default;
    virtual ~CCommandLineInfo() = default;

    // One argument: bFlag when it was a switch (pszParam without its '/'
    // or '-'), bLast for the last argument.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

    // Whether an argument is a switch, and its name without the lead.
    static BOOL IsSwitch(const CString& argument, CString& name);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    ShellCommand m_nShellCommand = FileNew;
    CString m_strFileName;
    // /pt FILE PRINTER DRIVER PORT
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

private:
    void ParseParamFlag(const CString& flag);
    void ParseParamNotFlag(const CString& param);
    void ParseLast(BOOL bLast);
};
