/*
 * Runs the file, font, colour and print dialogs through a replaceable provider. DoModal copies the
 * settings into a request or local values, asks the provider and stores the answer only on
 * acceptance, so a cancelled dialog keeps what it had; without a provider it returns IDCANCEL.
 * ToolkitDialogs is the Qt provider, and texts change between GBK and QString at its edge through
 * ToQt and FromQt. The default extension, the check for a missing file and the overwrite question
 * belong to CFileDialog, so they apply whichever provider is installed.
 */
#include "platform/ui/CommonDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/core/MessageBox.h"
#include "platform/core/TextCodec.h"
#include "platform/ui/FontMapping.h"
#include "platform/ui/GuiApplication.h"

namespace {

// Returns a reference to the static pointer, so the same function serves for reading and for
// replacing it. It is null until a provider is installed.
ICommonDialogProvider*& Provider()
{
    static ICommonDialogProvider* p = nullptr;
    return p;
}

QString ToQt(const CString& gbk) { return QString::fromStdString(Utf8FromGbk(gbk)); }
CString FromQt(const QString& s) { return GbkFromUtf8(s.toStdString()); }

bool FileExists(const CString& path)
{
    // With an error_code, a lookup that fails, for example for lack of permission, counts as a
    // missing file instead of throwing.
    std::error_code ec;
    return !path.IsEmpty() && std::filesystem::exists(std::filesystem::path(Utf8FromGbk(path)), ec);
}

// The part after the last path separator.
CString NamePart(const CString& path)
{
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return slash < 0 ? path : path.Mid(slash + 1);
}

// Answers both interfaces with modal Qt dialogs. The PromptFor methods do not call ChooseFile
// directly: they go through CFileDialog to get its checks, and therefore through whichever
// provider is installed at that moment.
class ToolkitDialogs : public ICommonDialogProvider, public IFileDialogs {
public:
    BOOL ChooseFile(const FileDialogRequest& request, CString& path) override
    {
        EnsureGuiApplication();
        QFileDialog dlg(QApplication::activeWindow(), ToQt(request.title), ToQt(request.initialDir));
        dlg.setAcceptMode(request.bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dlg.setFileMode(request.bOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        // The question before overwriting is asked by CFileDialog itself.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
        QStringList filters;
        for (const auto& [description, patterns] : ParseFileFilter(request.filter)) {
            QString p = ToQt(patterns);
            // Qt separates patterns by spaces where the filter text uses semicolons: "Images" with
            // "*.bmp;*.jpg" becomes "Images (*.bmp *.jpg)".
            p.replace(';', ' ');
            filters << ToQt(description) + " (" + p + ")";
        }
        if (!filters.isEmpty()) {
            dlg.setNameFilters(filters);
            // The request counts filters from 1 and the list from 0. With 3 filters, 0 and 1 both
            // select the first and 7 selects the last. The list must not be empty here, because
            // std::clamp needs its lower bound not to exceed the upper.
            const int index = std::clamp(request.filterIndex, 1, static_cast<int>(filters.size())) - 1;
            dlg.selectNameFilter(filters[index]);
        }
        if (!request.fileName.IsEmpty())
            dlg.selectFile(ToQt(request.fileName));
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return FALSE;
        path = FromQt(dlg.selectedFiles().front());
        return TRUE;
    }

    // Converts the LOGFONT to a QFont for the dialog and back again on acceptance. The colour
    // stays as the caller passed it.
    BOOL ChooseFont(LOGFONT& lf, COLORREF&, DWORD) override
    {
        EnsureGuiApplication();
        QFont initial(QString::fromStdString(InstalledFamilyForFace(lf.lfFaceName)));
        // The height is in pixels at 96 to the inch and a point is 1/72 inch, so 16 or -16 gives
        // 12 points. A height of 0 keeps the default size of the QFont.
        if (lf.lfHeight != 0)
            initial.setPointSizeF(std::abs(lf.lfHeight) * 72.0 / 96.0);
        // Weights are reduced to two values: 600 goes in as normal and comes back as 400.
        initial.setWeight(lf.lfWeight >= 700 ? QFont::Bold : QFont::Normal);
        initial.setItalic(lf.lfItalic != 0);
        initial.setUnderline(lf.lfUnderline != 0);
        initial.setStrikeOut(lf.lfStrikeOut != 0);
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, QApplication::activeWindow());
        if (!ok)
            return FALSE;
        // The reverse conversion, 12 points to -16. In a LOGFONT a negative height means the
        // character height without internal leading, and a width of 0 lets the width follow from
        // the height.
        lf.lfHeight = -static_cast<LONG>(std::lround(f.pointSizeF() * 96.0 / 72.0));
        lf.lfWidth = 0;
        lf.lfWeight = f.bold() ? 700 : 400;
        lf.lfItalic = f.italic() ? 1 : 0;
        lf.lfUnderline = f.underline() ? 1 : 0;
        lf.lfStrikeOut = f.strikeOut() ? 1 : 0;
        const CString face = FromQt(f.family());
        // A family name too long for the field is cut, and the result still ends in a zero byte.
        std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", static_cast<const char*>(face));
        return TRUE;
    }

    BOOL ChooseColor(COLORREF& color) override
    {
        EnsureGuiApplication();
        const QColor c = QColorDialog::getColor(QColor(GetRValue(color), GetGValue(color), GetBValue(color)),
                                                QApplication::activeWindow());
        // Qt reports a cancelled dialog by an invalid colour; the caller's colour is then left
        // unchanged.
        if (!c.isValid())
            return FALSE;
        color = RGB(c.red(), c.green(), c.blue());
        return TRUE;
    }

    BOOL ChoosePrinter(PrintDialogRequest& request) override
    {
        EnsureGuiApplication();
        QPrinter printer(QPrinter::HighResolution);
        // An empty name leaves the printer that QPrinter picked by itself.
        if (!request.deviceName.IsEmpty())
            printer.setPrinterName(ToQt(request.deviceName));
        printer.setCopyCount(request.copies);
        QPrintDialog dlg(&printer, QApplication::activeWindow());
        dlg.setMinMax(request.minPage, request.maxPage);
        if (request.bSetupOnly)
            dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
        if (dlg.exec() != QDialog::Accepted)
            return FALSE;
        request.deviceName = FromQt(printer.printerName());
        request.copies = printer.copyCount();
        // PD_PAGENUMS tells the caller that the page numbers were chosen by the user. For another
        // kind of range both flags are cleared and the page numbers stay as they were in the
        // request.
        if (printer.printRange() == QPrinter::PageRange) {
            request.flags = (request.flags & ~PD_SELECTION) | PD_PAGENUMS;
            request.fromPage = printer.fromPage();
            request.toPage = printer.toPage();
        } else {
            request.flags &= ~(PD_PAGENUMS | PD_SELECTION);
        }
        return TRUE;
    }

    BOOL PromptForOpenFile(const CString& title, const CString& filter, CString& path) override
    {
        CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter);
        dlg.m_ofn.lpstrTitle = title;
        if (dlg.DoModal() != IDOK)
            return FALSE;
        path = dlg.GetPathName();
        return TRUE;
    }

    BOOL PromptForSaveFile(const CString& title, const CString& filter, const CString& defExt,
                           CString& path) override
    {
        // The path is input as well as output: its value on entry is the file name first proposed,
        // and it is overwritten only on IDOK.
        CFileDialog dlg(FALSE, defExt, path, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter);
        dlg.m_ofn.lpstrTitle = title;
        if (dlg.DoModal() != IDOK)
            return FALSE;
        path = dlg.GetPathName();
        return TRUE;
    }
};

} // namespace

// Splits "description|patterns|" pairs. "Images|*.bmp|All|*.*||" gives the parts Images, *.bmp,
// All, *.* and an empty one, and from them two pairs.
std::vector<std::pair<CString, CString>> ParseFileFilter(const CString& filter)
{
    std::vector<std::pair<CString, CString>> out;
    std::vector<CString> parts;
    int start = 0;
    const int n = filter.GetLength();
    // A two-byte character's trail byte may be '|', so characters are
    // stepped over whole.
    for (int i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(filter[i]);
        // A four-byte GB18030 character is passed as two such pairs, because its third byte is
        // again 0x81 or higher.
        if (c >= 0x81 && i + 1 < n) {
            ++i;
            continue;
        }
        if (c == '|') {
            parts.push_back(filter.Mid(start, i - start));
            start = i + 1;
        }
    }
    // A filter that does not end in '|' still delivers its last part.
    if (start < n)
        parts.push_back(filter.Mid(start));
    // A last description without patterns has no partner and is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].IsEmpty())
            break; // "||" ends the filter
        out.emplace_back(parts[i], parts[i + 1]);
    }
    return out;
}

// The pointer is stored without taking ownership, so the provider must live as long as it is
// installed. The returned one lets a caller put the earlier provider back.
ICommonDialogProvider* SetCommonDialogProvider(ICommonDialogProvider* pProvider)
{
    ICommonDialogProvider* old = Provider();
    Provider() = pProvider;
    return old;
}

ICommonDialogProvider* GetCommonDialogProvider() { return Provider(); }

void InstallToolkitCommonDialogs()
{
    // Static because both registrations keep a pointer to it after this function returns. Calling
    // again installs the same object.
    static ToolkitDialogs dialogs;
    SetCommonDialogProvider(&dialogs);
    SetFileDialogs(&dialogs);
}

// ---------------------------------------------------------------------------
// CFileDialog

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd*)
    : m_ofn{dwFlags, CString(), CString(), 1}, m_bOpen(bOpenFileDialog), m_defExt(lpszDefExt ? lpszDefExt : ""),
      m_fileName(lpszFileName ? lpszFileName : ""), m_filter(lpszFilter ? lpszFilter : "")
{
}

// Any dot in the name counts as an extension: with "prj" or ".prj", "plan" becomes "plan.prj" and
// "plan.v2" stays. Only the name part is searched, so a dot in a directory name does not matter.
CString CFileDialog::WithDefaultExtension(const CString& path, const CString& defExt)
{
    if (defExt.IsEmpty() || path.IsEmpty())
        return path;
    const CString name = NamePart(path);
    if (name.Find('.') >= 0)
        return path;
    CString ext = defExt;
    if (ext[0] == '.')
        ext = ext.Mid(1);
    return path + "." + ext;
}

INT_PTR CFileDialog::DoModal()
{
    ICommonDialogProvider* provider = Provider();
    if (!provider)
        return IDCANCEL;
    FileDialogRequest request;
    request.bOpen = m_bOpen;
    request.title = m_ofn.lpstrTitle;
    request.filter = m_filter;
    request.filterIndex = static_cast<int>(m_ofn.nFilterIndex ? m_ofn.nFilterIndex : 1);
    request.defExt = m_defExt;
    request.initialDir = m_ofn.lpstrInitialDir;
    request.fileName = m_fileName;
    request.flags = m_ofn.Flags;
    // Each refused choice shows the dialog again with that name filled in, until one passes the
    // checks or the user cancels.
    for (;;) {
        CString chosen;
        if (!provider->ChooseFile(request, chosen) || chosen.IsEmpty())
            return IDCANCEL;
        // This comes before the checks so that they test the path the caller will get: typing
        // "plan" must ask about an existing "plan.prj".
        chosen = WithDefaultExtension(chosen, m_defExt);
        if (m_bOpen && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !FileExists(chosen)) {
            CString text;
            text.Format("%s\n找不到文件。\n请检查文件名是否正确。", static_cast<const char*>(NamePart(chosen)));
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            request.fileName = chosen;
            continue;
        }
        if (!m_bOpen && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && FileExists(chosen)) {
            CString text;
            text.Format("%s 已存在。\n要替换它吗？", static_cast<const char*>(chosen));
            if (AfxMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
                request.fileName = chosen;
                continue;
            }
        }
        m_path = chosen;
        return IDOK;
    }
}

CString CFileDialog::GetFileName() const { return NamePart(m_path); }

CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    // The last dot decides: "a.tar.gz" has the extension "gz", and GetFileTitle gives "a.tar".
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

// ---------------------------------------------------------------------------
// CFontDialog, CColorDialog

CFontDialog::CFontDialog(const LOGFONT* lplfInitial, DWORD dwFlags, CDC*, CWnd*) : m_cf{dwFlags, 0}
{
    if (lplfInitial)
        m_lf = *lplfInitial;
}

INT_PTR CFontDialog::DoModal()
{
    ICommonDialogProvider* provider = Provider();
    if (!provider)
        return IDCANCEL;
    // The provider works on copies, so whatever it writes before reporting a cancel does not reach
    // the members.
    LOGFONT lf = m_lf;
    COLORREF color = m_cf.rgbColors;
    if (!provider->ChooseFont(lf, color, m_cf.Flags))
        return IDCANCEL;
    m_lf = lf;
    // Without CF_EFFECTS the caller's colour stays, even if the provider changed its copy.
    if (m_cf.Flags & CF_EFFECTS)
        m_cf.rgbColors = color;
    return IDOK;
}

// CC_RGBINIT is added because rgbResult holds a starting colour from the outset, and DoModal hands
// it to the provider.
CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd*) : m_cc{dwFlags | CC_RGBINIT, clrInit} {}

INT_PTR CColorDialog::DoModal()
{
    ICommonDialogProvider* provider = Provider();
    if (!provider)
        return IDCANCEL;
    COLORREF color = m_cc.rgbResult;
    if (!provider->ChooseColor(color))
        return IDCANCEL;
    m_cc.rgbResult = color;
    return IDOK;
}

// ---------------------------------------------------------------------------
// CPrintDialog

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd*)
    : m_pd{dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : 0), 1, 1, 1, 0xFFFF, 1}, m_bSetupOnly(bPrintSetupOnly)
{
}

INT_PTR CPrintDialog::DoModal()
{
    ICommonDialogProvider* provider = Provider();
    if (!provider)
        return IDCANCEL;
    PrintDialogRequest request;
    request.bSetupOnly = m_bSetupOnly;
    const std::shared_ptr<CPrintDevice> current = GetDefaultPrintDevice();
    // With no current printer the name is empty, which leaves the first proposal to the provider.
    request.deviceName = current ? current->GetName() : CString();
    request.flags = m_pd.Flags;
    request.fromPage = m_pd.nFromPage;
    request.toPage = m_pd.nToPage;
    request.minPage = m_pd.nMinPage;
    request.maxPage = m_pd.nMaxPage;
    request.copies = m_pd.nCopies;
    if (!provider->ChoosePrinter(request))
        return IDCANCEL;
    // The current printer stays chosen when the answer names it or no one.
    std::shared_ptr<CPrintDevice> device;
    if (current && (request.deviceName.IsEmpty() || request.deviceName == current->GetName()))
        device = current;
    else
        device = CreateSystemPrintDevice(request.deviceName);
    // Tested before the members are assigned, so a printer that cannot be created leaves the
    // dialog as if it had been cancelled.
    if (!device)
        return IDCANCEL;
    m_device = device;
    m_deviceName = device->GetName();
    m_pd.Flags = request.flags;
    // The first page is settled before the last because it is the lower bound for it: with pages 1
    // to 10, an answer of 8 to 3 becomes 8 to 8.
    m_pd.nFromPage = static_cast<WORD>(std::clamp(request.fromPage, request.minPage, request.maxPage));
    m_pd.nToPage = static_cast<WORD>(std::clamp(request.toPage, static_cast<int>(m_pd.nFromPage), request.maxPage));
    m_pd.nCopies = static_cast<WORD>(std::clamp(request.copies, 1, 9999));
    // Only a setup dialog changes the default printer; a choice made for printing stays with this
    // dialog object.
    if (m_bSetupOnly)
        SetDefaultPrintDevice(device);
    return IDOK;
}

// Gives null while no device has been chosen, so it is called after DoModal has returned IDOK.
HDC CPrintDialog::CreatePrinterDC() { return m_device ? m_device->CreatePrinterDC() : nullptr; }
