/*
 * Turns command-line arguments into the fields of CCommandLineInfo, one argument per ParseParam
 * call. IsSwitch splits off the lead and gives the name that ParseParam takes when bFlag is set.
 * Switches choose the command or the mode, while other arguments fill the name fields by position.
 * The fields build up from call to call, so the order of the arguments counts, and the command is
 * settled when bLast is true.
 */
#include "platform/ui/CommandLineInfo.h"

#include <strings.h>

namespace {

constexpr const char* kSwitches[] = {"pt", "p", "dde", "Unregister", "Unregserver", "Register", "Regserver",
                                     "Embedding", "Automation"};

bool Is(const CString& name, const char* lpszSwitch) { return strcasecmp(name.GetString(), lpszSwitch) == 0; }

} // namespace

BOOL CCommandLineInfo::IsSwitch(const CString& argument, CString& name)
{
    name.Empty();
    if (argument.GetLength() < 2)
        return FALSE;
    const char lead = argument[0];
    if (lead != '-' && lead != '/')
        return FALSE;
    const CString rest = argument.Mid(1);
    // After '-' any name is a switch, and ParseParamFlag ignores one it does not know; after '/'
    // the name must be in the table. So "-foo" is a switch and "/foo" a file.
    if (lead == '/') {
        bool known = false;
        for (const char* s : kSwitches)
            known = known || Is(rest, s);
        if (!known)
            return FALSE;
    }
    name = rest;
    return TRUE;
}

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    const CString param(pszParam ? pszParam : "");
    if (bFlag)
        ParseParamFlag(param);
    else
        ParseParamNotFlag(param);
    ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(const CString& flag)
{
    if (Is(flag, "pt")) {
        m_nShellCommand = FilePrintTo;
    } else if (Is(flag, "p")) {
        m_nShellCommand = FilePrint;
    } else if (Is(flag, "Unregister") || Is(flag, "Unregserver")) {
        m_nShellCommand = AppUnregister;
    } else if (Is(flag, "Register") || Is(flag, "Regserver")) {
        m_nShellCommand = AppRegister;
    } else if (Is(flag, "dde")) {
        m_nShellCommand = FileDDE;
    } else if (Is(flag, "Embedding")) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (Is(flag, "Automation")) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

void CCommandLineInfo::ParseParamNotFlag(const CString& param)
{
    // The printer fields are filled only once /pt has been seen, so it must come before the
    // printer name. An argument that finds no empty field is dropped.
    if (m_strFileName.IsEmpty())
        m_strFileName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = param;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = param;
}

void CCommandLineInfo::ParseLast(BOOL bLast)
{
    if (!bLast)
        return;
    // A file alone opens it, unless the program asked for nothing at all.
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}
