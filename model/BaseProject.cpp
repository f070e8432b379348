/*
 * Owns a plan's calendars, codes, lines, nodes, works and labour curves, and builds, loads, copies
 * and edits them as one whole. Works live in a map keyed by their code and point at each other
 * through relations, so both loading and copying end with a pass that sets those pointers again.
 * Lines and nodes refer to each other by index, which is checked after loading before any index is
 * followed. A work may itself hold a whole project, so copying, the check of ids before saving and
 * the passing on of document and root reach into such children. Edits to codes are carried through
 * to every work.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/BaseProject.h"

#include "engine/NetworkRows.h"
#include "engine/Prefetch.h"
#include "model/ChildProject.h"
#include "model/DateMath.h"
#include "model/ProjectDialogs.h"
#include "model/RecordVersion.h"
#include "model/RelationLinks.h"
#include "model/RelatLine.h"
#include "model/WorkFieldCatalogue.h"
#include "model/WorkLine.h"
#include "platform/core/Archive.h"
#include "platform/core/DocumentEvents.h"
#include "platform/core/MessageBox.h"

IMPLEMENT_SERIAL(CBaseProject, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr const char* kDefaultCalendarCode = "1";

// Visits every entry of a works map in the map's own order.
template <class Fn>
void ForEachWork(const CWorkMap& works, Fn fn)
{
    // An entry without a work reaches fn as null, so a callback used on such a map has to allow
    // for it.
    works.ForEachInOrder([&](const CString& key, CObject* value) { fn(key, static_cast<CWork*>(value)); });
}

template <class Fn>
void ForEachCalendar(const CCalendarMap& calendars, Fn fn)
{
    POSITION pos = calendars.GetStartPosition();
    // GetNextAssoc moves the position on before fn runs, so fn may delete the calendar it is
    // given; DeleteCalendars relies on this.
    while (pos != nullptr) {
        CString key;
        CCalendarData* calendar = nullptr;
        calendars.GetNextAssoc(pos, key, calendar);
        fn(key, calendar);
    }
}

CChildProject* AsChildProject(CWork* work)
{
    return work != nullptr && work->IsKindOf(RUNTIME_CLASS(CChildProject)) ? static_cast<CChildProject*>(work)
                                                                           : nullptr;
}

// Positions of a project's works by address, so that a copied relation,
// which still holds the source's pointer, finds the copy of that work without
// hashing its code. An address is only compared, never followed, so a stale
// pointer is harmless: it finds nothing, or a work whose key the caller then
// checks against the relation's code.
class WorkAddressTable {
public:
    // The size is a power of two, so that a mask can replace the remainder, and at least twice the
    // count, so that a free slot always ends a search. For 20 works it grows 16, 32, 64 and stops,
    // as 64 is not below 40.
    explicit WorkAddressTable(std::size_t count)
    {
        std::size_t size = 16;
        while (size < 2 * count)
            size <<= 1;
        m_slots.assign(size, Slot{});
        m_mask = size - 1;
    }

    // A work held under two keys keeps its first position.
    void Add(const CWork* work, int position)
    {
        // On a collision the search steps to the next slot and wraps at the end. Find walks the
        // same path, so both must start at Home and step alike, or stored works would not be
        // found.
        for (std::size_t i = Home(work);; i = (i + 1) & m_mask) {
            if (m_slots[i].work == work)
                return;
            if (m_slots[i].work == nullptr) {
                m_slots[i] = Slot{work, position};
                return;
            }
        }
    }

    // -1 when the address is not one of the works.
    int Find(const CWork* work) const
    {
        if (work == nullptr)
            return -1;
        for (std::size_t i = Home(work);; i = (i + 1) & m_mask) {
            if (m_slots[i].work == work)
                return m_slots[i].position;
            if (m_slots[i].work == nullptr)
                return -1;
        }
    }

private:
    struct Slot {
        const CWork* work = nullptr;
        int position = -1;
    };

    // Heap addresses are aligned, so their lowest bits hardly differ and are shifted out. The
    // multiplication spreads the rest, and the product's upper half, cut by the mask, gives the
    // slot.
    std::size_t Home(const CWork* work) const
    {
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(work));
        return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 32) & m_mask;
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
};

// The copy loops walk objects scattered over the heap one after another;
// asking for the next ones early lets their cache misses overlap instead of
// queueing one behind the other. A hint only: it never changes a result.
constexpr INT_PTR kPrefetchAhead = 8;

// A line of exactly the dummy arrow's class, for the prefetch hints only
// (a class derived from it simply gets no hint).
const CRelatLine* AsRelatLineHint(const CLine* line)
{
    return line != nullptr && line->GetRuntimeClass() == RUNTIME_CLASS(CRelatLine) ? static_cast<const CRelatLine*>(line)
                                                                                   : nullptr;
}

// A copied relation's work pointer, still the source's, to be set once the
// copy of its work exists (target >= 0) or, with no usable position, by
// looking its code up in the finished copy (target -1).
struct PendingRelation {
    CWork** slot;
    const CString* code;
    int target;
};

// The keys of the works map side by side in one buffer: the check of every
// copied relation against its work's key then reads a small block of memory
// instead of one scattered text per relation.
class PackedKeys {
public:
    // One more start than there are keys is kept, so that each key's end is the next key's start.
    // Keys "A" and "BC" give the bytes "ABC" and the starts 0, 1, 3; key 1 is then the two bytes
    // from 1 up to 3.
    explicit PackedKeys(std::size_t count) { m_starts.reserve(count + 1); m_starts.push_back(0); }

    void Add(const CString& key)
    {
        m_bytes.append(key.GetString(), static_cast<std::size_t>(key.GetLength()));
        m_starts.push_back(m_bytes.size());
    }

    bool Same(std::size_t position, const CString& text) const
    {
        const std::size_t start = m_starts[position];
        const std::size_t length = m_starts[position + 1] - start;
        return length == static_cast<std::size_t>(text.GetLength()) &&
               std::memcmp(m_bytes.data() + start, text.GetString(), length) == 0;
    }

private:
    std::string m_bytes;
    std::vector<std::size_t> m_starts;
};

// Runs right after each work is copied, when only the works up to that one have copies. If works 0
// and 3 are related, work 0's relation finds no copy at 3 yet and waits in pending, while work 3's
// relation back to 0 is set at once.
template <class Relation>
void ResolveCopiedRelations(const COwnedArray<Relation>& relations, const WorkAddressTable& table,
                            const PackedKeys& keys, const std::vector<CWork*>& copies,
                            std::vector<PendingRelation>& pending)
{
    const INT_PTR count = relations.GetSize();
    for (INT_PTR r = 0; r < count; ++r) {
        Relation* relat = relations.GetAt(r);
        int target = table.Find(relat->m_pWork);
        // The copy stored under the relation's own code is the one a look-up
        // by code finds; a pointer to a work kept under another key does not
        // count.
        if (target >= 0 && !keys.Same(static_cast<std::size_t>(target), relat->m_strWorkCode))
            target = -1;
        if (target >= 0 && copies[static_cast<std::size_t>(target)] != nullptr)
            relat->m_pWork = copies[static_cast<std::size_t>(target)];
        else
            pending.push_back(PendingRelation{&relat->m_pWork, &relat->m_strWorkCode, target});
    }
}

// The works of the source, copied in the source map's order into the
// target's (empty) map, with every relation pointing at the copy that a
// look-up of its code in the target finds.
void CopyWorks(CBaseProject& target, const CBaseProject& source)
{
    // The lists keys, packed, originals and copies share one index, a work's place in the source
    // map's order. The table's positions are that same index, so an entry without a work must
    // still take its place in each list.
    const std::size_t count = static_cast<std::size_t>(source.m_mapWorks.GetCount());
    std::vector<CString> keys;
    std::vector<CWork*> originals;
    keys.reserve(count);
    originals.reserve(count);
    PackedKeys packed(count);
    ForEachWork(source.m_mapWorks, [&](const CString& key, CWork* work) {
        keys.push_back(key);
        packed.Add(key);
        originals.push_back(work);
    });
    WorkAddressTable table(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (originals[i] != nullptr)
            table.Add(originals[i], static_cast<int>(i));
    }

    std::vector<CWork*> copies(count, nullptr);
    std::vector<PendingRelation> pending;
    // Three steps ahead: the work, then the storage of its relation lists
    // (held in the work), then the relations (held in that storage).
    constexpr std::size_t ahead = kPrefetchAhead;
    // Each step reads memory that the step before asked for: at i = 0 the work at 8 is requested,
    // the list storage of the work at 4, and the relations of the work at 2. Changing the
    // distances must keep that order.
    for (std::size_t i = 0; i < count; ++i) {
        if (i + ahead < count)
            Prefetch::Object<sizeof(CWork)>(originals[i + ahead]);
        if (const CWork* next = i + ahead / 2 < count ? originals[i + ahead / 2] : nullptr) {
            Prefetch::Read(next->m_arrPredecessors.GetData());
            Prefetch::Read(next->m_arrSuccessors.GetData());
        }
        if (const CWork* next = i + 2 < count ? originals[i + 2] : nullptr) {
            Prefetch::Elements<CPreRelat>(next->m_arrPredecessors);
            Prefetch::Elements<CPosRelat>(next->m_arrSuccessors);
        }
        CWork* work = originals[i];
        CWork* copy = nullptr;
        if (work == nullptr) {
            // An entry without a work stays one.
        } else {
            copy = CBaseProject::CopyWorkRecord(*work);
        }
        // The record copy does not bring the new owner with it, so it is set here, before the work
        // goes into the target's map.
        if (copy != nullptr)
            copy->SetOwnerProject(&target);
        target.m_mapWorks.SetAt(keys[i], copy);
        copies[i] = copy;
        if (copy != nullptr) {
            ResolveCopiedRelations(copy->m_arrPredecessors, table, packed, copies, pending);
            ResolveCopiedRelations(copy->m_arrSuccessors, table, packed, copies, pending);
        }
    }
    // Now every copy exists, so a known position can be used directly. Position -1 falls back to
    // the code, which gives null when the target has no such work. The stored slots are still
    // good, because the relations are separate objects and none was deleted meanwhile.
    for (const PendingRelation& relation : pending)
        *relation.slot = relation.target >= 0 ? copies[static_cast<std::size_t>(relation.target)]
                                              : target.FindWork(*relation.code);
}

CString FormatInUnit(const COleDateTime& date, int nUnit)
{
    return date.Format(nUnit == DateMath::UNIT_DAY ? "%Y-%m-%d" : "%Y-%m-%d-%H");
}

const char* const kDefaultCrews[] = {"木工班组",   "泥工班组",   "钢筋工班组", "水电工班组",
                                     "杂工班组",   "砼工班组",   "特种工班组", "架子工班组",
                                     "抹灰工班组", "油漆工班组", "防水工班组"};
const char* const kDefaultParts[] = {"基础工程", "砖石工程",   "砼及钢筋砼结构工程", "门窗工程", "安装工程",
                                     "楼地面工程", "屋面工程", "装饰工程",           "其它工程"};

} // namespace

CBaseProject::CBaseProject() = default;

CBaseProject::~CBaseProject()
{
    DeleteContents();
}

// Used by the destructor and before loading. What is remembered about the network is dropped
// together with the lines and nodes it concerns. Plan information, document and root project are
// left alone.
void CBaseProject::DeleteContents()
{
    m_arrCodes.DeleteAll();
    m_arrLines.DeleteAll();
    m_arrNodes.DeleteAll();
    m_networkDeletions.Forget();
    NetworkRows::Forget(*this);
    DeleteWorks();
    DeleteCalendars();
    m_arrLabourCurve.DeleteAll();
    m_arrLabourRanges.DeleteAll();
}

void CBaseProject::DeleteWorks()
{
    // The current work and the work order refer to works in the map, so they are cleared before
    // those works are deleted.
    m_pCurrentWork = nullptr;
    m_arrWorkOrder.RemoveAll();
    ForEachWork(m_mapWorks, [](const CString&, CWork* work) { delete work; });
    m_mapWorks.RemoveAll();
}

void CBaseProject::DeleteCalendars()
{
    ForEachCalendar(m_mapCalendars, [](const CString&, CCalendarData* calendar) { delete calendar; });
    m_mapCalendars.RemoveAll();
}

// The record has no field names, so the order of the parts is the format: both branches must list
// them alike. Loading replaces everything held before, and an exception on the way leaves the
// project only partly filled.
void CBaseProject::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(4);
        m_mapCalendars.Serialize(ar);
        m_arrCodes.Serialize(ar);
        m_arrLines.Serialize(ar);
        m_arrNodes.Serialize(ar);
        m_planInfo.Serialize(ar);
        m_mapWorks.Serialize(ar);
        m_arrLabourCurve.Serialize(ar);
        m_arrLabourRanges.Serialize(ar);
        return;
    }
    DeleteContents();
    // A project read from a file has the map's default buckets, whatever
    // this object held before.
    m_mapWorks.InitHashTable(CMapStringToOb::kDefaultHashTableSize);
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, {1, 4});
    m_nVersion = version;
    m_mapCalendars.Serialize(ar);
    // Loops elsewhere, such as the one in EditProjectInfo, follow each calendar without a null
    // check, so a file with an empty entry is turned away here.
    RequireNoNullValues(m_mapCalendars);
    m_arrCodes.Serialize(ar);
    m_arrLines.Serialize(ar);
    m_arrNodes.Serialize(ar);
    m_planInfo.Serialize(ar);
    m_mapWorks.Serialize(ar);
    RequireNoNullValues(m_mapWorks);
    // Records below version 4 end after the works. The two labour arrays then stay empty, as
    // DeleteContents left them.
    if (version >= 4) {
        m_arrLabourCurve.Serialize(ar);
        m_arrLabourRanges.Serialize(ar);
    }
    // This has to wait until lines, nodes and works are all in memory, since it connects them by
    // index and code.
    ResolveLinksAfterLoad();
    // A file that holds a loop keeps the incomplete order; loading goes on
    // and the stored dates are shown as they are.
    BuildWorkOrder();
}

// Null means either that the code is unknown or that its entry holds no work; callers cannot tell
// the two apart.
CWork* CBaseProject::FindWork(const CString& strCode) const
{
    CWork* work = nullptr;
    return m_mapWorks.Lookup(strCode, work) ? work : nullptr;
}

CCalendarData* CBaseProject::FindCalendar(const CString& strCode) const
{
    CCalendarData* calendar = nullptr;
    return m_mapCalendars.Lookup(strCode, calendar) ? calendar : nullptr;
}

// Names are compared exactly, and the first match wins. AddCode uses this to refuse a second code
// of the same name.
CCode* CBaseProject::FindCode(const CString& strName) const
{
    for (INT_PTR i = 0; i < m_arrCodes.GetSize(); ++i) {
        if (m_arrCodes.GetAt(i)->m_strName == strName)
            return m_arrCodes.GetAt(i);
    }
    return nullptr;
}

// The number a work code stands for when it is exactly the "%d" text of a
// positive number (no sign, no leading zero); 0 otherwise.
static long long PlainNumberOfCode(const CString& code)
{
    const int length = code.GetLength();
    // Eighteen digits fit a signed 64-bit number, so the sum below cannot overflow. A leading zero
    // is refused because "07" is another key than "7" and must not mark 7 as taken.
    if (length == 0 || length > 18 || code[0] == '0')
        return 0;
    long long value = 0;
    for (int i = 0; i < length; ++i) {
        const char c = code[i];
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Fills gaps before using the counter. With the counter at 5 and the codes 1, 2 and 4 in use, it
// answers "3" and leaves the counter as it is, whatever bAdvance says. Only when no gap is found
// is the counter's own number given out, and only then can it move, by the plan's code step.
CString CBaseProject::GetNextWorkCode(BOOL bAdvance)
{
    // One pass over the works marks the numbers in use instead of formatting
    // and looking up every number below the counter (an entry without a work
    // leaves its number free, as a look-up would). Of the numbers 1 .. count + 1
    // at least one is free, so no larger one is ever needed.
    CString code;
    if (m_nNextWorkCode >= 2) {
        // The limit keeps the table small when the counter has run far ahead: with the counter at
        // 1000 and three works, only the numbers 1 to 4 are examined. Index 0 stays unused, hence
        // the extra element.
        const long long below = std::min<long long>(m_nNextWorkCode - 1, static_cast<long long>(m_mapWorks.GetCount()) + 1);
        std::vector<bool> taken(static_cast<size_t>(below) + 1, false);
        POSITION pos = m_mapWorks.GetStartPosition();
        while (pos != nullptr) {
            CString key;
            CWork* work = nullptr;
            m_mapWorks.GetNextAssoc(pos, key, work);
            const long long n = PlainNumberOfCode(key);
            if (work != nullptr && n >= 1 && n <= below)
                taken[static_cast<size_t>(n)] = true;
        }
        for (long long n = 1; n <= below; ++n) {
            if (!taken[static_cast<size_t>(n)]) {
                code.Format("%d", static_cast<int>(n));
                return code;
            }
        }
    }
    code.Format("%d", m_nNextWorkCode);
    if (bAdvance)
        m_nNextWorkCode += m_planInfo.m_nCodeStep;
    return code;
}

// Sets up an empty plan that starts and ends today. The dates have to be set before the default
// calendar is made, because the calendar takes its range from them.
BOOL CBaseProject::InitNewProject()
{
    m_arrNodes.SetSize(0, 20);
    m_arrLines.SetSize(0, 20);
    m_arrLabourCurve.SetSize(0, 20);
    m_arrLabourRanges.SetSize(0, 20);
    m_mapWorks.InitHashTable(kNewProjectHashSize);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    COleDateTime today;
    // Only year, month and day are taken over, so the plan starts at midnight and not at the
    // current time of day.
    today.SetDate(now.GetYear(), now.GetMonth(), now.GetDay());
    m_planInfo.m_dtPlanStart = today;
    m_planInfo.m_dtPlanEnd = today;
    CreateDefaultCodes();
    CreateDefaultCalendar();
    return TRUE;
}

// Adds two work classifications, each with values numbered from 1 in the order of its table. The
// counter starts again for the second one. The array takes ownership of both.
void CBaseProject::CreateDefaultCodes()
{
    auto* crews = new CCode("班组", "班组");
    int order = 1;
    for (const char* value : kDefaultCrews)
        crews->AddValue(value, order++);
    m_arrCodes.Add(crews);

    auto* parts = new CCode("分部工程", "分部工程");
    order = 1;
    for (const char* value : kDefaultParts)
        parts->AddValue(value, order++);
    m_arrCodes.Add(parts);
}

void CBaseProject::CreateDefaultCalendar()
{
    auto* calendar = new CCalendarData;
    calendar->m_strCode = kDefaultCalendarCode;
    calendar->m_strName = "默认工程日历";
    calendar->m_nUnitMode = m_planInfo.m_nTimeUnit;
    calendar->SetRange(m_planInfo.m_dtPlanStart, m_planInfo.m_dtPlanEnd - m_planInfo.m_dtPlanStart);
    // The map holds bare pointers, so a calendar already kept under this code is deleted before
    // its entry is overwritten. Deleting null when there was none does nothing.
    delete FindCalendar(calendar->m_strCode);
    m_mapCalendars.SetAt(calendar->m_strCode, calendar);
}

// Child projects are works of this map and keep a document pointer of their own, so each has to be
// told. A child added later is not reached by this call.
void CBaseProject::SetDocument(IDocumentEvents* pDocument)
{
    m_pDocument = pDocument;
    ForEachWork(m_mapWorks, [&](const CString&, CWork* work) {
        if (CChildProject* child = AsChildProject(work))
            child->SetDocument(pDocument);
    });
}

// Passes the root on to the child projects already in the map, in the same way as SetDocument.
void CBaseProject::SetRootProject(CBaseProject* pRoot)
{
    m_pRootProject = pRoot;
    ForEachWork(m_mapWorks, [&](const CString&, CWork* work) {
        if (CChildProject* child = AsChildProject(work))
            child->SetRootProject(pRoot);
    });
}

// Gives a new object that the caller owns. A child project needs its own branch, since a plain
// CWork copy would lose the project inside it; that project is copied in full by CopyFrom, which
// comes back here for its works. The caller still has to set the owner.
CWork* CBaseProject::CopyWorkRecord(const CWork& work)
{
    if (work.IsKindOf(RUNTIME_CLASS(CChildProject))) {
        const auto& child = static_cast<const CChildProject&>(work);
        auto* childCopy = new CChildProject;
        *static_cast<CWork*>(childCopy) = work;
        childCopy->m_nChildVersion = child.m_nChildVersion;
        childCopy->m_subProject.CopyFrom(child.m_subProject);
        childCopy->m_strFilePath = child.m_strFilePath;
        childCopy->m_bExpanded = child.m_bExpanded;
        return childCopy;
    }
    return new CWork(work);
}

// Makes this project a deep copy of the source: nothing in it is shared with the source afterwards
// except what the records themselves point to. Copying a project onto itself is caught first,
// since the old contents are deleted along the way. DeleteWorks empties the work order and the
// current work, and neither is rebuilt here.
CBaseProject* CBaseProject::CopyFrom(const CBaseProject& source)
{
    if (this == &source)
        return this;
    CopyOtherPartsFrom(source);
    m_networkDeletions.Forget();
    NetworkRows::Forget(*this);

    m_arrLines.DeleteAll();
    const INT_PTR lineCount = source.m_arrLines.GetSize();
    for (INT_PTR i = 0; i < lineCount; ++i) {
        // As for the works: the line, then its records' storage, then the
        // records of a dummy arrow.
        if (i + kPrefetchAhead < lineCount)
            Prefetch::Object<std::max(sizeof(CWorkLine), sizeof(CRelatLine))>(source.m_arrLines.GetAt(i + kPrefetchAhead));
        if (const CRelatLine* next = i + kPrefetchAhead / 2 < lineCount ? AsRelatLineHint(source.m_arrLines.GetAt(i + kPrefetchAhead / 2)) : nullptr)
            Prefetch::Read(next->m_arrRecords.GetData());
        if (const CRelatLine* next = i + 2 < lineCount ? AsRelatLineHint(source.m_arrLines.GetAt(i + 2)) : nullptr)
            Prefetch::Elements<CRelatRec>(next->m_arrRecords);
        const CLine* line = source.m_arrLines.GetAt(i);
        CLine* copy = nullptr;
        // The copy must be made with the line's real class, as copying it as a plain CLine would
        // lose the fields of the derived one. The kind is asked of the line itself before the
        // cast.
        if (line->IsWorkArrow())
            copy = new CWorkLine(*static_cast<const CWorkLine*>(line));
        else if (line->IsDummy())
            copy = new CRelatLine(*static_cast<const CRelatLine*>(line));
        if (copy != nullptr) {
            // The copied line would otherwise not know its new project; nodes get the same
            // treatment below.
            copy->m_pProject = this;
            m_arrLines.Add(copy);
        }
    }

    m_arrNodes.DeleteAll();
    const INT_PTR nodeCount = source.m_arrNodes.GetSize();
    for (INT_PTR i = 0; i < nodeCount; ++i) {
        if (i + kPrefetchAhead < nodeCount)
            Prefetch::Object<sizeof(CNode)>(source.m_arrNodes.GetAt(i + kPrefetchAhead));
        auto* node = new CNode(*source.m_arrNodes.GetAt(i));
        node->m_pProject = this;
        m_arrNodes.Add(node);
    }

    DeleteWorks();
    CopyWorks(*this, source);
    return this;
}

// Copies all but lines, nodes and works. The self-check is needed here too, because this can be
// called without CopyFrom and deletes each list before refilling it from the source.
void CBaseProject::CopyOtherPartsFrom(const CBaseProject& source)
{
    if (this == &source)
        return;
    m_nVersion = source.m_nVersion;

    DeleteCalendars();
    ForEachCalendar(source.m_mapCalendars, [&](const CString& key, CCalendarData* calendar) {
        // The key is taken over as it stands in the source map, not rebuilt from the calendar's
        // own code.
        m_mapCalendars.SetAt(key, new CCalendarData(*calendar));
    });

    m_arrCodes.DeleteAll();
    for (INT_PTR i = 0; i < source.m_arrCodes.GetSize(); ++i)
        m_arrCodes.Add(new CCode(*source.m_arrCodes.GetAt(i)));

    m_nNextWorkCode = source.m_nNextWorkCode;
    m_planInfo = source.m_planInfo;
    // An undo step restores every stored member, the plan end included.
    m_planInfo.m_nVersion = source.m_planInfo.m_nVersion;
    m_planInfo.m_dtPlanEnd = source.m_planInfo.m_dtPlanEnd;

    m_arrLabourCurve.DeleteAll();
    for (INT_PTR i = 0; i < source.m_arrLabourCurve.GetSize(); ++i)
        m_arrLabourCurve.Add(new CLabourResLine(*source.m_arrLabourCurve.GetAt(i)));
    m_arrLabourRanges.DeleteAll();
    for (INT_PTR i = 0; i < source.m_arrLabourRanges.GetSize(); ++i)
        m_arrLabourRanges.Add(new CLabourResLine(*source.m_arrLabourRanges.GetAt(i)));
}

// Turns the indexes read from a file into links: each line is entered at the node it leaves and
// the node it reaches, then the works are linked.
void CBaseProject::ResolveLinksAfterLoad()
{
    m_networkDeletions.Forget();
    NetworkRows::Forget(*this);
    const INT_PTR nodeCount = m_arrNodes.GetSize();
    for (INT_PTR i = 0; i < m_arrLines.GetSize(); ++i) {
        CLine* line = m_arrLines.GetAt(i);
        line->m_pProject = this;
        // Both ends are checked before either node is fetched. With 10 nodes the ids 0 to 9 pass;
        // -1 or 10 stops the load with an archive exception.
        if (line->m_nFromId < 0 || line->m_nFromId >= nodeCount || line->m_nToId < 0 || line->m_nToId >= nodeCount)
            AfxThrowArchiveException(CArchiveException::badIndex);
        const int toId = line->m_nToId;
        m_arrNodes.GetAt(line->m_nFromId)->AddOutLine(line);
        m_arrNodes.GetAt(toId)->AddInLine(line);
    }
    for (INT_PTR i = 0; i < nodeCount; ++i)
        m_arrNodes.GetAt(i)->m_pProject = this;

    // The works are walked in the order they were read, which is the order
    // they lie in on the heap.
    const INT_PTR lineCount = m_arrLines.GetSize();
    RelationLinks::LinkWorks(*this, [lineCount](const CWork* work) {
        // A work without a line has index -1, which is allowed. With 5 lines, -1 to 4 pass and 5
        // stops the load.
        if (work->m_nLineIndex < -1 || work->m_nLineIndex >= lineCount)
            AfxThrowArchiveException(CArchiveException::badIndex);
    });
}

// To be asked before saving; it changes nothing. Each loop stops at the first id that is too
// large. Children are checked only when this project fits, and after one child fails the others
// are skipped, so the user sees one message and not several.
BOOL CBaseProject::CheckIdsFitFile() const
{
    bool fits = true;
    for (INT_PTR i = 0; i < m_arrNodes.GetSize() && fits; ++i)
        fits = m_arrNodes.GetAt(i)->m_nId <= MAX_FILE_ID;
    for (INT_PTR i = 0; i < m_arrLines.GetSize() && fits; ++i)
        fits = m_arrLines.GetAt(i)->m_nId <= MAX_FILE_ID;
    if (!fits) {
        AfxMessageBox("网络图的节点或箭线超过65534个，无法保存！");
        return FALSE;
    }
    bool childrenFit = true;
    ForEachWork(m_mapWorks, [&](const CString&, CWork* work) {
        if (const CChildProject* child = AsChildProject(work); child != nullptr && childrenFit)
            childrenFit = child->m_subProject.CheckIdsFitFile() != FALSE;
    });
    return childrenFit ? TRUE : FALSE;
}

// The project takes ownership. Another work already under the same code is deleted, so pointers to
// it must not be used afterwards. Adding the same work again is harmless, because it is compared
// with the entry before anything is deleted.
void CBaseProject::AddWorkToMap(CWork* pWork)
{
    CWork* previous = FindWork(pWork->m_strCode);
    if (previous != nullptr && previous != pWork)
        delete previous;
    pWork->SetOwnerProject(this);
    m_mapWorks.SetAt(pWork->m_strCode, pWork);
}

// Only the entry goes; the work itself is not deleted and becomes the caller's to keep or delete.
void CBaseProject::RemoveWorkFromMap(const CString& strCode)
{
    m_mapWorks.RemoveKey(strCode);
}

// Always gives a calendar: the one asked for, else the one with code "1", else a plain one in the
// plan's time unit. The plain ones are made once and shared by all projects, which is why the
// result is const. A reference into the map lasts only as long as that calendar.
const CCalendarData& CBaseProject::ResolveCalendar(const CString& strCode) const
{
    if (const CCalendarData* calendar = FindCalendar(strCode))
        return *calendar;
    if (const CCalendarData* calendar = FindCalendar(kDefaultCalendarCode))
        return *calendar;
    static const CCalendarData plainDays = [] {
        CCalendarData calendar;
        calendar.m_nUnitMode = CCalendarData::unitDay;
        return calendar;
    }();
    static const CCalendarData plainHours = [] {
        CCalendarData calendar;
        calendar.m_nUnitMode = CCalendarData::unitHour;
        return calendar;
    }();
    return m_planInfo.m_nTimeUnit == DateMath::UNIT_HOUR ? plainHours : plainDays;
}

COleDateTimeSpan CBaseProject::CountWorkingTime(const CString& strCalendarCode, const COleDateTime& start,
                                                const COleDateTime& end) const
{
    return ResolveCalendar(strCalendarCode).CountWorkingTime(start, end);
}

CString CBaseProject::GetFieldName(int nFieldId, int nSubIndex) const
{
    // For code values the sub-index picks the code by its position in the project. An index
    // outside the list gives an empty name.
    if (nFieldId == FIELD_CODE_VALUE) {
        if (nSubIndex < 0 || nSubIndex >= m_arrCodes.GetSize())
            return CString();
        return m_arrCodes.GetAt(nSubIndex)->m_strName;
    }
    return WorkFieldCatalogue::GetFixedFieldName(nFieldId);
}

// The reverse of GetFieldName. Fixed names are tried first, so a code with the same name as a
// fixed field cannot be found here. On FALSE both results are left untouched.
BOOL CBaseProject::GetFieldId(const CString& strName, int& nFieldId, int& nSubIndex) const
{
    int id = 0;
    if (WorkFieldCatalogue::FindFixedFieldId(strName, id)) {
        nFieldId = id;
        nSubIndex = -1;
        return TRUE;
    }
    for (INT_PTR i = 0; i < m_arrCodes.GetSize(); ++i) {
        if (m_arrCodes.GetAt(i)->m_strName == strName) {
            nFieldId = FIELD_CODE_VALUE;
            nSubIndex = static_cast<int>(i);
            return TRUE;
        }
    }
    return FALSE;
}

CString CBaseProject::GetWorkFieldText(const CWork* pWork, int nFieldId, int nSubIndex) const
{
    return pWork->GetFieldText(nFieldId, nSubIndex, m_planInfo.m_nTimeUnit);
}

// On TRUE the project owns the code and every work has got an empty value for it. On FALSE the
// name was taken, nothing has changed, and the code still belongs to the caller.
BOOL CBaseProject::AddCode(CCode* pCode)
{
    if (FindCode(pCode->m_strName) != nullptr) {
        AfxMessageBox("工作分类代码已经存在！");
        return FALSE;
    }
    m_arrCodes.Add(pCode);
    ForEachWork(m_mapWorks, [&](const CString&, CWork* work) { work->AddWorkCode(pCode->m_strName, CString()); });
    return TRUE;
}

// The code leaves the list first but is deleted last, because its name is still needed to remove
// the matching value from each work.
void CBaseProject::RemoveCodeAt(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_arrCodes.GetSize())
        return;
    CCode* code = m_arrCodes.GetAt(nIndex);
    m_arrCodes.RemoveAt(nIndex);
    ForEachWork(m_mapWorks, [&](const CString&, CWork* work) { work->RemoveWorkCode(code->m_strName); });
    delete code;
}

void CBaseProject::RemoveCode(const CString& strName)
{
    for (INT_PTR i = 0; i < m_arrCodes.GetSize(); ++i) {
        if (m_arrCodes.GetAt(i)->m_strName == strName) {
            RemoveCodeAt(static_cast<int>(i));
            return;
        }
    }
}

// The project's code and the works' copies of its name have to change together, since works are
// matched to a code by name when it is removed.
void CBaseProject::RenameCode(const CString& strOldName, const CString& strNewName)
{
    if (strOldName == strNewName)
        return;
    CCode* code = FindCode(strOldName);
    if (code == nullptr)
        return;
    code->m_strName = strNewName;
    ForEachWork(m_mapWorks, [&](const CString&, CWork* work) { work->RenameWorkCode(strOldName, strNewName); });
}

// Replaces one value in the code's list and in the works that use it. Nothing happens, in the
// works either, when the old value is not in the list.
void CBaseProject::ChangeCodeValue(int nCodeIndex, const CString& strOldValue, const CString& strNewValue)
{
    if (strOldValue == strNewValue || nCodeIndex < 0 || nCodeIndex >= m_arrCodes.GetSize())
        return;
    CCodeValue* value = m_arrCodes.GetAt(nCodeIndex)->FindValue(strOldValue);
    if (value == nullptr)
        return;
    value->m_strValueCode = strNewValue;
    ForEachWork(m_mapWorks, [&](const CString&, CWork* work) {
        // A work's values are matched by position with the project's codes, so index 1 means the
        // second code in both. A work with a shorter list is passed over.
        if (nCodeIndex < work->m_arrWorkCodes.GetSize() &&
            work->m_arrWorkCodes.GetAt(nCodeIndex)->m_strValue == strOldValue)
            work->SetWorkCodeValueAt(nCodeIndex, strNewValue);
    });
}

// Works that had the value are left with an empty one, so their lists stay in step with the
// project's codes. This also happens when the value was not in the code's list.
void CBaseProject::RemoveCodeValue(int nCodeIndex, const CString& strValue)
{
    if (nCodeIndex < 0 || nCodeIndex >= m_arrCodes.GetSize())
        return;
    CCodeValueArray& values = m_arrCodes.GetAt(nCodeIndex)->m_arrValues;
    for (INT_PTR i = 0; i < values.GetSize(); ++i) {
        if (values.GetAt(i)->m_strValueCode == strValue) {
            values.DeleteAt(i);
            break;
        }
    }
    ForEachWork(m_mapWorks, [&](const CString&, CWork* work) {
        if (nCodeIndex < work->m_arrWorkCodes.GetSize() && work->m_arrWorkCodes.GetAt(nCodeIndex)->m_strValue == strValue)
            work->SetWorkCodeValueAt(nCodeIndex, CString());
    });
}

CString CBaseProject::FormatPlanStart() const
{
    return FormatInUnit(m_planInfo.m_dtPlanStart, m_planInfo.m_nTimeUnit);
}

// The stored end is the first moment after the plan, so one unit is taken off for display: in
// days, an end at midnight of the 11th shows the 10th; in hours, 08 shows 07.
CString CBaseProject::FormatPlanEnd() const
{
    const double unit = m_planInfo.m_nTimeUnit == DateMath::UNIT_DAY ? 1.0 : 1.0 / 24.0;
    return FormatInUnit(m_planInfo.m_dtPlanEnd - COleDateTimeSpan(unit), m_planInfo.m_nTimeUnit);
}

// The dialog gets the project's own list, not a copy. The result is TRUE even when the user
// cancels; only OK marks the document as modified.
BOOL CBaseProject::EditCodes()
{
    CCodeDlgArgs args;
    args.m_pProject = this;
    args.m_pCodes = &m_arrCodes;
    if (RunModalDialog(IDD_CODES, args) == IDOK && m_pDocument != nullptr)
        m_pDocument->SetModifiedFlag(TRUE);
    return TRUE;
}

// Unlike EditCodes, this tells the caller about a cancel by returning FALSE. After OK the views
// are updated as well. A project without a document skips both notices.
BOOL CBaseProject::EditCalendars()
{
    CCalendarDlgArgs args;
    args.m_pProject = this;
    args.m_pCalendars = &m_mapCalendars;
    if (RunModalDialog(IDD_CALENDARS, args) != IDOK)
        return FALSE;
    if (m_pDocument != nullptr) {
        m_pDocument->UpdateAllViews(nullptr);
        m_pDocument->SetModifiedFlag(TRUE);
    }
    return TRUE;
}

// The dialog works on copies of the fields, so a cancel leaves the plan untouched. After OK they
// are all written back before the calendars and views are told.
BOOL CBaseProject::EditProjectInfo()
{
    CProjectInfoDlgArgs args;
    args.m_strProjectName = m_planInfo.m_strProjectName;
    args.m_strConstructionUnit = m_planInfo.m_strConstructionUnit;
    args.m_strDesignUnit = m_planInfo.m_strDesignUnit;
    args.m_strOwnerUnit = m_planInfo.m_strOwnerUnit;
    args.m_strSupervisionUnit = m_planInfo.m_strSupervisionUnit;
    args.m_strBrief = m_planInfo.m_strBrief;
    args.m_dtPlanStart = m_planInfo.m_dtPlanStart;
    // The dialog counts units by position, 0 for days and 1 for hours. The same mapping is used in
    // reverse after OK, where anything but 0 means hours.
    args.m_nTimeUnitIndex = m_planInfo.m_nTimeUnit == DateMath::UNIT_DAY ? 0 : 1;
    if (RunModalDialog(IDD_PROJECT_INFO, args) != IDOK)
        return FALSE;

    m_planInfo.m_strProjectName = args.m_strProjectName;
    m_planInfo.m_strConstructionUnit = args.m_strConstructionUnit;
    m_planInfo.m_strDesignUnit = args.m_strDesignUnit;
    m_planInfo.m_strOwnerUnit = args.m_strOwnerUnit;
    m_planInfo.m_strSupervisionUnit = args.m_strSupervisionUnit;
    m_planInfo.m_strBrief = args.m_strBrief;
    m_planInfo.m_dtPlanStart = args.m_dtPlanStart;
    m_planInfo.m_nTimeUnit = args.m_nTimeUnitIndex == 0 ? DateMath::UNIT_DAY : DateMath::UNIT_HOUR;
    // Calendars take the new unit before anything is recalculated in it.
    ForEachCalendar(m_mapCalendars, [&](const CString&, CCalendarData* calendar) {
        calendar->m_nUnitMode = m_planInfo.m_nTimeUnit;
    });
    if (m_pDocument != nullptr) {
        m_pDocument->UpdateAllViews(nullptr);
        m_pDocument->SetModifiedFlag(TRUE);
    }
    return TRUE;
}
