/*
 * Exports the works of a project as plain text that a sibling program picks up from a folder named
 * in the registry. The document's sibling flags select the registry key, the key yields the
 * folder, and the document title yields the file name. The text is built completely in memory and
 * then written in one go. Nothing is shared between calls, and every check that can return FALSE
 * comes before the file is opened.
 */
#include "engine/WorkInfoExport.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "model/NetPlanDoc.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"
#include "platform/core/File.h"
#include "platform/core/Gbk.h"
#include "platform/core/Profile.h"
#include "platform/core/TextCodec.h"

namespace {

const char* const kKlevoKey = "SOFTWARE\\Quellmarsh\\Klevo";
const char* const kZebKey = "SOFTWARE\\Quellmarsh\\Zeb";
const DWORD kCommPathBytes = 80;

// "%f" with a decimal point whatever the user's locale says.
CString FormatFixed(double value)
{
    // The longest finite double takes a sign, 309 digits, a point and 6 decimals, 317 characters,
    // so it fits. to_chars writes no terminating zero, which is why the length is passed on below.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc())
        return CString("0.000000");
    return CString(buffer, static_cast<int>(result.ptr - buffer));
}

// Whole units of a span, truncated toward zero; hours get one 172800th of a
// day added first, so a span computed as 0.99999 hours still reads 1.
long WholeUnits(const COleDateTimeSpan& span, int nUnit)
{
    const double days = span.GetTotalDays();
    if (nUnit == 1)
        return static_cast<long>(std::trunc(days));
    // The addend is applied after the conversion to hours: 2.999996 hours becomes about 3.0000018
    // and yields 3.
    return static_cast<long>(std::trunc(days * 24.0 + 0.000005787037037037037));
}

// A span of 2.5 days gives "2天" when nUnit is 1 and "60小时" otherwise.
CString FormatUnits(const COleDateTimeSpan& span, int nUnit)
{
    CString text;
    text.Format(nUnit == 1 ? "%ld天" : "%ld小时", WholeUnits(span, nUnit));
    return text;
}

void AppendLine(CString& out, const CString& line)
{
    out += line;
    out += "\r\n";
}

} // namespace

CString MakeWorkInfoFileName(const CString& strTitle)
{
    CString name = strTitle;
    if (name.GetLength() > 4 && name.Right(4) == ".prj")
        name = name.Left(name.GetLength() - 4);
    // Separators would lead out of the exchange folder; a backslash can be
    // the second byte of a Chinese character, so the walk goes by character.
    CString clean;
    const char* p = name.GetString();
    const char* end = p + name.GetLength();
    while (p < end) {
        const char* next = gbk::NextChar(p, end);
        // Only a one-byte character can be a separator, so "a/b.prj" ends up as "ab.txt".
        if (!(next == p + 1 && (*p == '/' || *p == '\\')))
            clean += CString(p, static_cast<int>(next - p));
        p = next;
    }
    return clean + ".txt";
}

CString FormatWorkInfo(const CVelkoryject& project)
{
    const int unit = project.GetTimeUnit();
    const char* dateFormat = unit == 1 ? "%Y-%m-%d" : "%Y-%m-%d-%H";
    CString out;
    for (INT_PTR i = 0; i < project.m_arrFlatWorks.GetSize(); ++i) {
        const CWork* work = project.m_arrFlatWorks.GetAt(i);
        // A null entry adds no lines at all, which keeps the count per work intact for the reader.
        if (work == nullptr)
            continue;
        const CTimeInfo& time = work->m_time;
        const CWorkInfo& info = work->m_info;
        // The order of these calls is the file format: an empty field still writes its line, so
        // later fields keep their positions.
        AppendLine(out, work->m_strCode);
        AppendLine(out, info.m_strName);
        AppendLine(out, info.m_strFlowSection);
        AppendLine(out, info.m_strElevation);
        AppendLine(out, info.m_strStartAxis);
        AppendLine(out, info.m_strEndAxis);
        const COleDateTime start = time.m_bStarted ? time.m_dtActualStart : time.m_dtEarlyStart;
        AppendLine(out, start.Format(dateFormat));
        // Finishes are stored as the first instant after the last working
        // unit; the sibling expects the last unit itself.
        const COleDateTime finish = time.m_bFinished ? time.GetActualFinish(unit) : time.GetEarlyFinish(unit);
        AppendLine(out, finish.Format(dateFormat));
        AppendLine(out, FormatUnits(time.m_spanPlanDuration, unit));
        // Planned minus remaining is the part already done: 10 days planned with 4 remaining gives
        // "6天".
        AppendLine(out, FormatUnits(time.m_spanPlanDuration - time.m_spanRemaining, unit));
        AppendLine(out, info.m_strCategory);
        AppendLine(out, FormatFixed(work->m_fQuantity));
        AppendLine(out, info.m_strImageProgress);
        // Remarks are joined with nothing between them to form the single last line, which is
        // empty when there are none.
        CString remarks;
        POSITION pos = work->m_listRemarks.GetHeadPosition();
        while (pos != nullptr)
            remarks += work->m_listRemarks.GetNext(pos);
        AppendLine(out, remarks);
    }
    return out;
}

BOOL ExportProjectWorkInfo(const CVelkoryject& project)
{
    // The cast gives null both for a missing document and for one of another type.
    const auto* doc = dynamic_cast<const CNetPlanDoc*>(project.GetDocument());
    if (doc == nullptr)
        return FALSE;
    const char* key = nullptr;
    // Klevo is tested first, so it wins if flags of both siblings are set.
    if (doc->GetSiblingFlag(CNetPlanDoc::siblingKlevoEdit) || doc->GetSiblingFlag(CNetPlanDoc::siblingKlevoReadOnly))
        key = kKlevoKey;
    else if (doc->GetSiblingFlag(CNetPlanDoc::siblingZebEdit) || doc->GetSiblingFlag(CNetPlanDoc::siblingZebReadOnly))
        key = kZebKey;
    if (key == nullptr)
        return FALSE;
    CString folder;
    if (!ReadRegistryString(HKEY_LOCAL_MACHINE, key, "CommPath", folder, kCommPathBytes) || folder.IsEmpty())
        return FALSE;
    // With an error code passed in, a failed lookup returns false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::path(Utf8FromGbk(folder)), ec))
        return FALSE;

    CString path = folder;
    if (path.Right(1) != "/")
        path += "/";
    path += MakeWorkInfoFileName(doc->GetTitle());
    const CString content = FormatWorkInfo(project);
    // modeCreate empties an existing file, so each export replaces the previous one under that
    // title; a project without works leaves an empty file.
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    if (!content.IsEmpty())
        file.Write(content.GetString(), static_cast<UINT>(content.GetLength()));
    file.Close();
    return TRUE;
}
