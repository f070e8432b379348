#pragma once
// The standard file, font, colour and print dialogs. What the user is asked
// goes through one provider: the user interface installs the toolkit's
// dialogs (InstallToolkitCommonDialogs), tests install scripted answers.
// With no provider installed every dialog counts as cancelled, so nothing
// ever waits for a user who is not there.
//
// The rules of the dialogs stay here, whoever answers: the filter's '|'
// form, the default extension added to a name without one, the question
// before a save overwrites an existing file, the font dialog's LOGFONT and
// colour, the printer chosen for printing or for the program.

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/FileDialogs.h"
#include "platform/core/LogFont.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/PrintDevice.h"
#include "platform/ui/Wnd.h"

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_EFFECTS = 0x00000100;

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_RETURNDC = 0x00000100;

// Filters in the '|' form as (description, patterns) pairs; patterns keep
// their ';' separators. A filter ends at "||" or at its end.
std::vector<std::pair<CString, CString>> ParseFileFilter(const CString& filter);

struct FileDialogRequest {
    BOOL bOpen = TRUE;
    CString title;
    CString filter;
    int filterIndex = 1; // counted from 1
    CString defExt;
    CString initialDir;
    CString fileName;
    DWORD flags = 0;
};

struct PrintDialogRequest {
    BOOL bSetupOnly = FALSE;
    CString deviceName; // in: the current printer; out: the chosen one
    DWORD flags = 0;
    int fromPage = 1;
    int toPage = 1;
    int minPage = 1;
    int maxPage = 0xFFFF;
    int copies = 1;
};

class ICommonDialogProvider {
public:
    virtual ~ICommonDialogProvider() = default;
    // Each returns TRUE when the user chose, FALSE when cancelled.
    virtual BOOL ChooseFile(const FileDialogRequest& request, CString& path) = 0;
    virtual BOOL ChooseFont(LOGFONT& lf, COLORREF& color, DWORD flags) = 0;
    virtual BOOL ChooseColor(COLORREF& color) = 0;
    virtual BOOL ChoosePrinter(PrintDialogRequest& request) = 0;
};

// Installs a provider (not owned) and returns the one it replaces.
ICommonDialogProvider* SetCommonDialogProvider(ICommonDialogProvider* pProvider);
ICommonDialogProvider* GetCommonDialogProvider();

// The toolkit's dialogs as the provider, and the open-file question of the
// model served by them; the user interface calls this once at start-up.
void InstallToolkitCommonDialogs();

class CFileDialog {
public:
    CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);

    struct OPENFILENAME {
        DWORD Flags;
        CString lpstrTitle;
        CString lpstrInitialDir;
        DWORD nFilterIndex;
    } m_ofn;

    // IDOK or IDCANCEL. A save over an existing file asks first (with
    // OFN_OVERWRITEPROMPT); answering No asks for another name.
    INT_PTR DoModal();
    CString GetPathName() const { return m_path; }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;

    // The name with the default extension added when it has none.
    static CString WithDefaultExtension(const CString& path, const CString& defExt);

private:
    BOOL m_bOpen;
    CString m_defExt;
    CString m_fileName;
    CString m_filter;
    CString m_path;
};

class CFontDialog {
public:
    explicit CFontDialog(const LOGFONT* lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);

    struct CHOOSEFONT {
        DWORD Flags;
        COLORREF rgbColors;
    } m_cf;

    INT_PTR DoModal();
    void GetCurrentFont(LOGFONT* lplf) const { *lplf = m_lf; }
    COLORREF GetColor() const { return m_cf.rgbColors; }
    CString GetFaceName() const { return m_lf.lfFaceName; }

private:
    LOGFONT m_lf{};
};

class CColorDialog {
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    struct CHOOSECOLOR {
        DWORD Flags;
        COLORREF rgbResult;
    } m_cc;

    INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }
};

class CPrintDialog {
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags = PD_ALLPAGES | PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);

    struct PRINTDLG {
        DWORD Flags;
        WORD nFromPage;
        WORD nToPage;
        WORD nMinPage;
        WORD nMaxPage;
        WORD nCopies;
    } m_pd;

    // IDOK when a printer was chosen. Print setup makes the chosen printer
    // the program's printer.
    INT_PTR DoModal();
    CString GetDeviceName() const { return m_deviceName; }
    int GetCopies() const { return m_pd.nCopies; }
    BOOL PrintAll() const { return (m_pd.Flags & (PD_PAGENUMS | PD_SELECTION)) == 0; }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }
    std::shared_ptr<CPrintDevice> GetPrintDevice() const { return m_device; }
    // A printer context for the chosen printer (null when none was chosen).
    HDC CreatePrinterDC();

private:
    BOOL m_bSetupOnly;
    CString m_deviceName;
    std::shared_ptr<CPrintDevice> m_device;
};
