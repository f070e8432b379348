/*
 * Writes a whole document as indented text, one item per line with key=value fields. Dump owns the
 * growing text: Line opens an item, and the field writers add to whichever line was opened last,
 * so an item's fields have to be written before its nested lines. DumpDocument starts with the
 * project, then adds what only the top project has. DumpProject and DumpWork call each other, so a
 * subproject appears nested under the work that holds it, through the same Dump and its date
 * cache.
 */
#include "tools/prjtool/ProjectDump.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unordered_map>
#include <utility>

#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/ChildProject.h"
#include "model/Code.h"
#include "model/CodeValue.h"
#include "model/NetPlanDoc.h"
#include "model/RelatLine.h"
#include "model/RelatRec.h"
#include "model/SpacialDay.h"
#include "model/SplitRec.h"
#include "model/VelkoryProject.h"
#include "model/WorkCode.h"
#include "model/WorkLine.h"
#include "platform/core/TextCodec.h"

namespace {

// The text of a large project runs to a hundred megabytes of fresh memory;
// taken in large pages it costs a few dozen page faults instead of tens of
// thousands. Only the large pages that lie wholly inside the block are asked
// for, and a system that does not give them leaves the block as it is.
void AdviseLargePages(const void* block, std::size_t size)
{
    // Large pages of 2 MiB. The start is rounded up and the end down: a block from 0x300000 to
    // 0x900000 gives 0x400000 to 0x800000, two pages.
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = (start + size) & ~(kLargePage - 1);
    // In a small block last can lie below first, and the unsigned difference would then wrap to a
    // huge length. The result of madvise is ignored because the text is the same either way.
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// Builds the text in one string. The writers return the object so that a line can be chained.
class Dump {
public:
    explicit Dump(std::size_t expectedBytes)
    {
        // The advice has to come between reserving and writing, while the pages are still
        // untouched. If the text outgrows the reservation, the string moves to a block without the
        // advice.
        m_out.reserve(expectedBytes);
        AdviseLargePages(m_out.data(), m_out.capacity());
    }

    // Starts a line at the nesting depth.
    Dump& Line(int depth, const char* item)
    {
        // The newline goes in front of the next line instead of after this one, which keeps the
        // line open for more fields. Result adds the last one.
        if (!m_out.empty())
            m_out += '\n';
        m_out.append(static_cast<std::size_t>(depth) * 2, ' ');
        m_out += item;
        return *this;
    }

    // Writes a quoted UTF-8 value from a GBK string. Pure ASCII is the same in both encodings, so
    // it skips the conversion and its temporary string.
    Dump& Text(const char* key, const CString& value)
    {
        Key(key);
        m_out += '"';
        const char* text = value.GetString();
        const auto length = static_cast<std::size_t>(value.GetLength());
        if (IsAscii(text, length)) {
            AppendEscaped(std::string_view(text, length));
        } else {
            // Escaping has to follow the conversion: the second byte of a GBK character can equal
            // a backslash, while in UTF-8 each byte of a multi-byte character has its high bit
            // set.
            AppendEscaped(Utf8FromGbk(value));
        }
        m_out += '"';
        return *this;
    }

    // 24 characters are enough: the longest value, the smallest long long, takes 20 with its sign.
    Dump& Int(const char* key, long long value)
    {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return Raw(key, std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
    }

    // to_chars without a precision gives the shortest text that reads back as the same double,
    // whatever the locale: 0.1 stays 0.1. 64 characters hold any such text.
    Dump& Real(const char* key, double value)
    {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return Raw(key, std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
    }

    // A valid date prints to the minute, so two dates that differ only in seconds look alike. The
    // other states print as words, which keeps an unset date apart from a real one.
    Dump& Date(const char* key, const COleDateTime& date)
    {
        switch (date.GetStatus()) {
        case COleDateTime::valid: {
            // A project repeats few distinct dates (unset dates above all),
            // and a date's text depends on its value alone.
            std::uint64_t bits = 0;
            // The bit pattern serves as the key, so only exactly equal values share a text, and a
            // lookup needs no comparison of floating-point numbers.
            std::memcpy(&bits, &date.m_dt, sizeof bits);
            auto found = m_dates.find(bits);
            if (found == m_dates.end()) {
                std::string text;
                // A negative year means the value has no calendar form; its plain number is
                // written instead, so it still shows.
                if (date.GetYear() >= 0) {
                    text = Utf8FromGbk(date.Format("%Y-%m-%d %H:%M"));
                } else {
                    char buffer[64];
                    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(date));
                    text.assign(buffer, result.ptr);
                }
                // The text is formatted once per distinct value. Raw copies it into the output at
                // once, so the view into the map need not last longer.
                found = m_dates.emplace(bits, std::move(text)).first;
            }
            return Raw(key, found->second);
        }
        case COleDateTime::invalid:
            return Raw(key, "invalid");
        default:
            return Raw(key, "null");
        }
    }

    // Spans in days; a span that is not valid says so.
    Dump& Span(const char* key, const COleDateTimeSpan& span)
    {
        if (span.GetStatus() != COleDateTimeSpan::valid)
            return Raw(key, span.GetStatus() == COleDateTimeSpan::invalid ? "invalid" : "null");
        // Half a day prints as 0.5, whatever time unit the project uses.
        return Real(key, span.GetTotalDays());
    }

    // Adds the value as it is, with neither quotes nor escapes; Int, Real, Date and Span end here.
    // A string that may hold quotes or line breaks belongs in Text.
    Dump& Raw(const char* key, std::string_view value)
    {
        Key(key);
        m_out += value;
        return *this;
    }

    // Callable on an rvalue only, because it moves the text out and the Dump is used up
    // afterwards.
    std::string Result() &&
    {
        m_out += '\n';
        return std::move(m_out);
    }

private:
    // The leading space parts the field from the item name or from the field before it.
    void Key(const char* key)
    {
        m_out += ' ';
        m_out += key;
        m_out += '=';
    }

    // Runs without a character to escape go in whole.
    void AppendEscaped(std::string_view text)
    {
        // from is the start of the part not yet copied. For a"b the quote at 1 copies a, adds \"
        // and sets from to 2, and the last append brings b. Line breaks turn into \n and \r, so a
        // value can never split its item over two lines.
        std::size_t from = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c != '"' && c != '\\' && c != '\n' && c != '\r')
                continue;
            m_out.append(text.data() + from, i - from);
            m_out += '\\';
            m_out += c == '\n' ? 'n' : c == '\r' ? 'r' : c;
            from = i + 1;
        }
        m_out.append(text.data() + from, text.size() - from);
    }

    // In GBK a double-byte character starts with a byte that has the high bit set, so finding no
    // such byte proves plain ASCII. An empty text counts as ASCII.
    static bool IsAscii(const char* text, std::size_t length)
    {
        for (std::size_t i = 0; i < length; ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0x80) != 0)
                return false;
        }
        return true;
    }

    std::string m_out;
    // Texts of the dates met so far, by bit pattern. It lives as long as the Dump, so nested
    // subprojects profit from it too.
    std::unordered_map<std::uint64_t, std::string> m_dates;
};

// The same numbering the description parser uses for type=. A number outside 0 to 3 prints as ?
// instead of reading past the table.
const char* RelationName(int type)
{
    static const char* const names[] = {"FS", "FF", "SF", "SS"};
    return type >= 0 && type < 4 ? names[type] : "?";
}

// Flags become runs of digits: a week with Saturday and Sunday off is 0111110, Sunday first, and
// the two patterns are joined by a slash. The hours make one run of 24.
void DumpCalendar(Dump& d, int depth, const CCalendarData& c)
{
    std::string weeks;
    for (int p = 0; p < 2; ++p) {
        if (p)
            weeks += '/';
        for (int day = 0; day < 7; ++day)
            weeks += c.m_nWeekPatterns[p][day] ? '1' : '0';
    }
    std::string hours;
    for (int h = 0; h < 24; ++h)
        hours += c.m_nHourFlags[h] ? '1' : '0';
    d.Line(depth, "calendar")
        .Text("code", c.m_strCode)
        .Text("name", c.m_strName)
        .Int("unit", c.m_nUnitMode)
        .Date("range-start", c.m_dtRangeStart)
        .Span("range", c.m_spanRange)
        .Date("unnamed", c.m_dtUnnamed)
        .Raw("weeks", weeks)
        .Raw("hours", hours);
    for (INT_PTR i = 0; i < c.m_arrSpecialDays.GetSize(); ++i) {
        const CSpacialDay* s = c.m_arrSpecialDays.GetAt(i);
        d.Line(depth + 1, "special").Date("date", s->m_date).Int("working", s->m_bWorking);
    }
}

// Declared ahead because DumpProject needs it and DumpWork in turn calls DumpProject.
void DumpWork(Dump& d, int depth, const CWork& w);

// Takes the base class, so it serves the top project and subprojects alike; depth is the only
// difference between them.
void DumpProject(Dump& d, int depth, const CBaseProject& project)
{
    const CPlanInfo& p = project.m_planInfo;
    d.Line(depth, "project").Int("version", project.m_nVersion);
    d.Line(depth + 1, "plan")
        .Text("name", p.m_strProjectName)
        .Int("unit", p.m_nTimeUnit)
        .Date("start", p.m_dtPlanStart)
        .Date("end", p.m_dtPlanEnd)
        .Span("duration", p.m_spanDuration)
        .Int("levels", p.m_nLevelCount)
        .Int("end-level", p.m_nEndLevel)
        .Int("unnamed", p.m_nUnnamed);
    d.Line(depth + 1, "parties")
        .Text("construction", p.m_strConstructionUnit)
        .Text("design", p.m_strDesignUnit)
        .Text("owner", p.m_strOwnerUnit)
        .Text("supervision", p.m_strSupervisionUnit)
        .Text("brief", p.m_strBrief);
    d.Line(depth + 1, "extra")
        .Text("1", p.m_strExtra1)
        .Text("2", p.m_strExtra2)
        .Text("3", p.m_strExtra3)
        .Text("4", p.m_strExtra4);

    // GetNextAssoc moves pos on by itself and makes it null after the last entry. The calendars
    // come out in the map's own order, not sorted by code, and null entries are left out.
    POSITION pos = project.m_mapCalendars.GetStartPosition();
    while (pos != nullptr) {
        CString code;
        CCalendarData* calendar = nullptr;
        project.m_mapCalendars.GetNextAssoc(pos, code, calendar);
        if (calendar != nullptr)
            DumpCalendar(d, depth + 1, *calendar);
    }
    for (INT_PTR i = 0; i < project.m_arrCodes.GetSize(); ++i) {
        const CCode* code = project.m_arrCodes.GetAt(i);
        d.Line(depth + 1, "code").Text("name", code->m_strName).Text("description", code->m_strDescription);
        // The values of a code go one level below it, right after its line.
        for (INT_PTR v = 0; v < code->m_arrValues.GetSize(); ++v) {
            const CCodeValue* value = code->m_arrValues.GetAt(v);
            d.Line(depth + 2, "value")
                .Text("code", value->m_strValueCode)
                .Int("order", value->m_nOrder)
                .Text("description", value->m_strDescription);
        }
    }
    // pos is used again for the works. Their sequence here is again the map's; the project's own
    // sequence is in the work-order line below.
    pos = project.m_mapWorks.GetStartPosition();
    while (pos != nullptr) {
        CString code;
        CWork* work = nullptr;
        project.m_mapWorks.GetNextAssoc(pos, code, work);
        if (work != nullptr)
            DumpWork(d, depth + 1, *work);
    }
    // Collected first because Line and its fields must come in one piece. Without works the field
    // is written with nothing after the equals sign.
    std::string order;
    for (INT_PTR i = 0; i < project.m_arrWorkOrder.GetSize(); ++i) {
        if (i)
            order += ',';
        order += Utf8FromGbk(project.m_arrWorkOrder.GetAt(i)->m_strCode);
    }
    d.Line(depth + 1, "work-order").Raw("codes", order);
    for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i) {
        const CNode* n = project.m_arrNodes.GetAt(i);
        d.Line(depth + 1, "node")
            .Int("index", i)
            .Int("id", n->m_nId)
            .Int("row", n->m_nRow)
            .Int("x", n->m_nX)
            .Int("y", n->m_nY)
            .Int("level", n->m_nLevel)
            .Int("critical", n->m_bCritical)
            .Int("placed", n->m_bPlaced)
            .Int("stagger", n->m_nStaggerSlot)
            .Int("mergeable", n->m_bMergeable)
            .Date("event", n->m_dtEvent);
    }
    for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
        const CLine* l = project.m_arrLines.GetAt(i);
        // The two casts tell the kinds apart. Whatever is not a work line gets the name
        // relation-line, but type and lag follow only if the second cast succeeds too.
        const auto* workLine = dynamic_cast<const CWorkLine*>(l);
        const auto* relatLine = dynamic_cast<const CRelatLine*>(l);
        d.Line(depth + 1, workLine ? "work-line" : "relation-line")
            .Int("index", i)
            .Int("id", l->m_nId)
            .Int("from", l->m_nFromId)
            .Int("to", l->m_nToId)
            .Int("row", l->m_nRow)
            .Int("y", l->m_nY)
            .Int("placed", l->m_bPlaced);
        // No new line is opened here: these fields continue the line written just above.
        if (workLine != nullptr) {
            d.Text("work", workLine->m_strWorkCode)
                .Int("critical", workLine->m_bCritical)
                .Date("early-start", workLine->m_dtEarlyStart)
                .Date("early-finish", workLine->m_dtEarlyFinish);
        }
        if (relatLine != nullptr) {
            d.Raw("type", RelationName(relatLine->m_nType)).Span("lag", relatLine->m_spanLag);
            // The records open lines of their own, so they have to wait until type and lag are
            // written.
            for (INT_PTR r = 0; r < relatLine->m_arrRecords.GetSize(); ++r) {
                const CRelatRec* rec = relatLine->m_arrRecords.GetAt(r);
                d.Line(depth + 2, "stands-for")
                    .Text("pred", rec->m_strPredecessorCode)
                    .Text("succ", rec->m_strSuccessorCode);
            }
        }
    }
    // This list and the next hold the same type of entry; only the item name tells them apart.
    for (INT_PTR i = 0; i < project.m_arrLabourCurve.GetSize(); ++i) {
        const CLabourResLine* l = project.m_arrLabourCurve.GetAt(i);
        d.Line(depth + 1, "labour-curve").Date("start", l->m_dtStart).Date("end", l->m_dtEnd).Int("amount", l->m_nAmount);
    }
    for (INT_PTR i = 0; i < project.m_arrLabourRanges.GetSize(); ++i) {
        const CLabourResLine* l = project.m_arrLabourRanges.GetAt(i);
        d.Line(depth + 1, "labour-range").Date("start", l->m_dtStart).Date("end", l->m_dtEnd).Int("amount", l->m_nAmount);
    }
}

// Writes the work's fields in fixed groups, one line each, then one line per entry of its lists,
// so an empty list leaves no trace. A subproject is a work as well: it has all these lines and
// differs in its item name and in the project nested at the end.
void DumpWork(Dump& d, int depth, const CWork& w)
{
    const CTimeInfo& t = w.m_time;
    const CWorkInfo& i = w.m_info;
    const auto* child = dynamic_cast<const CChildProject*>(&w);
    d.Line(depth, child ? "subproject-work" : "work")
        .Text("code", w.m_strCode)
        .Text("name", i.m_strName)
        .Int("type", w.m_nType)
        .Int("critical", w.m_nCritical)
        .Text("calendar", w.m_strCalendarCode)
        .Int("line", w.m_nLineIndex);
    d.Line(depth + 1, "texts")
        .Text("foreign", i.m_strForeignName)
        .Text("unnamed", i.m_strUnnamed)
        .Text("flow", i.m_strFlowSection)
        .Text("elevation", i.m_strElevation)
        .Text("start-axis", i.m_strStartAxis)
        .Text("end-axis", i.m_strEndAxis)
        .Text("category", i.m_strCategory)
        .Text("image-progress", i.m_strImageProgress);
    d.Line(depth + 1, "dates")
        .Date("early-start", t.m_dtEarlyStart)
        .Date("early-finish", t.m_dtEarlyFinish)
        .Date("late-start", t.m_dtLateStart)
        .Date("late-finish", t.m_dtLateFinish)
        .Date("plan-start", t.m_dtPlanStart)
        .Date("plan-finish", t.m_dtPlanFinish);
    d.Line(depth + 1, "spans")
        .Span("duration", t.m_spanPlanDuration)
        .Span("actual-duration", t.m_spanActualDuration)
        .Span("remaining", t.m_spanRemaining)
        .Span("total-float", t.m_spanTotalFloat)
        .Span("free-float", t.m_spanFreeFloat);
    d.Line(depth + 1, "levels").Int("start", t.m_nStartLevel).Int("end", t.m_nEndLevel).Int("span", t.m_nLevelSpan);
    d.Line(depth + 1, "progress")
        .Int("constraint", t.m_nConstraintType)
        .Date("constraint-date", t.m_dtConstraint)
        .Int("started", t.m_bStarted)
        .Int("finished", t.m_bFinished)
        .Date("actual-start", t.m_dtActualStart)
        .Date("actual-finish", t.m_dtActualFinish)
        .Int("percent", t.m_nPercentComplete);
    d.Line(depth + 1, "quantities")
        .Real("quantity", w.m_fQuantity)
        .Text("unit", w.m_strQuantityUnit)
        .Int("rate", w.m_nQuantityRate)
        .Real("contract", w.m_fContractAmount)
        .Real("actual", w.m_fActualAmount)
        .Int("labour", w.m_nLabour)
        .Int("reserved", w.m_nReserved);
    // Entries are read without a null test in these loops, so the lists must hold real objects.
    for (INT_PTR k = 0; k < w.m_arrWorkCodes.GetSize(); ++k) {
        const CWorkCode* c = w.m_arrWorkCodes.GetAt(k);
        d.Line(depth + 1, "classified").Text("code", c->m_strCodeName).Text("value", c->m_strValue);
    }
    for (INT_PTR k = 0; k < w.m_arrSplits.GetSize(); ++k) {
        const CSplitRec* s = w.m_arrSplits.GetAt(k);
        d.Line(depth + 1, "split").Date("start", s->m_dtStart).Span("length", s->m_spanLength).Text("reason", s->m_strReason);
    }
    // Each work lists its relations in both directions, as they are stored. The two sides are not
    // compared, so a relation missing on one side shows as a pred without its succ, or the
    // reverse.
    for (INT_PTR k = 0; k < w.m_arrPredecessors.GetSize(); ++k) {
        const CPreRelat* r = w.m_arrPredecessors.GetAt(k);
        d.Line(depth + 1, "pred").Text("code", r->m_strWorkCode).Raw("type", RelationName(r->m_nType)).Span("lag", r->m_spanLag);
    }
    for (INT_PTR k = 0; k < w.m_arrSuccessors.GetSize(); ++k) {
        const CPosRelat* r = w.m_arrSuccessors.GetAt(k);
        d.Line(depth + 1, "succ")
            .Text("code", r->m_strWorkCode)
            .Raw("type", RelationName(r->m_nType))
            .Span("lag", r->m_spanLag)
            .Int("relation-line", r->m_nRelatLineIndex);
    }
    // Comes last so that the work's own lines stay together ahead of the nested project. The
    // recursion ends at works that are not subprojects.
    if (child != nullptr)
        DumpProject(d, depth + 1, *child->GetSubProject());
}

} // namespace

// Leaves the document unchanged and returns the complete text, ended by a newline.
std::string DumpDocument(const CNetPlanDoc& doc)
{
    const CVelkoryject& project = doc.GetProject();
    // About a kilobyte of text per work, so the text is seldom moved as it grows.
    Dump d(4096 + static_cast<std::size_t>(project.m_mapWorks.GetCount()) * 1024);
    d.Line(0, "document").Int("version", doc.m_nDocVersion).Int("edit-mode", doc.GetEditMode());
    DumpProject(d, 0, project);
    const CCalendar* scale = project.GetTimeScale();
    // A project may have no time scale, and the item is then left out.
    if (scale != nullptr) {
        d.Line(0, "time-scale")
            .Text("calendar", scale->GetCalendarCode())
            .Int("unit", scale->GetUnit())
            .Int("unit-width", scale->GetUnitWidth());
    }
    // Gathers the version numbers of the settings objects on one line. These members are read from
    // the top project, which is why they are not part of DumpProject; main repeats the version
    // from the project line.
    d.Line(0, "settings")
        .Int("main", project.m_nVersion)
        .Int("plan", project.m_planSetting.m_nVersion)
        .Int("arrow", project.m_planSetting.m_arrowSetting.m_nVersion)
        .Int("gant-print", project.m_gantPrintSetting.m_nVersion)
        .Int("pert-print", project.m_pertPrintSetting.m_nVersion)
        .Int("arrow-print", project.m_arrowPrintSetting.m_nVersion)
        .Int("scale-arrow-print", project.m_scaleArrowPrintSetting.m_nVersion)
        .Int("outline", project.GetGantViewDoc().GetVersion());
    d.Line(0, "print-titles")
        .Text("gant", project.m_gantPrintSetting.m_title.m_strTitle)
        .Text("pert", project.m_pertPrintSetting.m_title.m_strTitle)
        .Text("arrow", project.m_arrowPrintSetting.m_title.m_strTitle)
        .Text("scale-arrow", project.m_scaleArrowPrintSetting.m_title.m_strTitle);
    // Templates and filters appear by name only, in array order, one line each.
    for (INT_PTR i = 0; i < project.m_arrBoxTemplates.GetSize(); ++i)
        d.Line(0, "box-template").Text("name", project.m_arrBoxTemplates.GetAt(i)->GetName());
    for (INT_PTR i = 0; i < project.m_arrFilters.GetSize(); ++i)
        d.Line(0, "filter").Text("name", project.m_arrFilters.GetAt(i)->GetName());
    // The cast to an rvalue is what allows the call to Result; d must not be used after it.
    return std::move(d).Result();
}
