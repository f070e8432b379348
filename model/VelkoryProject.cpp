/*
 * Builds, stores and reloads what the main project holds around the base plan. The project gets
 * its contents in one of two ways: InitNewProject creates defaults, or Serialize reads the base
 * part's record and then this one's. Both ways end up in BindTimeScale, which looks in the base
 * part's calendar map, so the base step has to run first. The time scale is a single owned
 * pointer, replaced by delete and new on either way and deleted in the destructor.
 */
#include "model/VelkoryProject.h"

#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/RecordIo.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CVelkoryject, CBaseProject, VERSIONABLE_SCHEMA | 1)

namespace {

// The calendar a new project's time scale is bound to.
const char* const kProjectCalendarCode = "1";

} // namespace

CVelkoryject::CVelkoryject()
    : m_nVersion(1),
      m_bScaleArrowRefresh(0),
      m_bGantRefresh(0),
      m_pLastNode(nullptr),
      m_pFirstNode(nullptr),
      m_nPickedRow(-1),
      m_nUndoIndex(-1),
      m_pTimeScale(nullptr)
{
    SetRootProject(this);
    SetOwnerWork(nullptr);
    m_gantViewDoc.SetProject(this);
}

CVelkoryject::~CVelkoryject()
{
    delete m_pTimeScale;
    m_pTimeScale = nullptr;
    // The display lists only refer to nodes and lines owned elsewhere; they
    // must not outlive the join nodes deleted below.
    m_arrDisplayNodes.RemoveAll();
    m_arrDisplayLines.RemoveAll();
    m_arrFlatWorks.RemoveAll();
}

BOOL CVelkoryject::InitNewProject()
{
    CBaseProject::InitNewProject();
    // Size 0 empties a list, and the second argument lets it grow by 20 places at a time.
    m_arrDisplayLines.SetSize(0, 20);
    m_arrDisplayNodes.SetSize(0, 20);
    m_arrFlatWorks.SetSize(0, 20);
    m_gantViewDoc.SetDefaults();
    // This call and CreateDefaultFilters append without clearing, so they count on both arrays
    // being empty here.
    CreateDefaultBoxTemplates();
    delete m_pTimeScale;
    m_pTimeScale = new CCalendar;
    // The code has to be set before BindTimeScale, which finds the calendar by it.
    m_pTimeScale->SetCalendarCode(kProjectCalendarCode);
    BindTimeScale();
    // A scale holds the default unit, width, switches and font from its
    // construction; only the lead-in follows from them.
    m_pTimeScale->UpdateLeadIn();
    m_planSetting.m_arrowSetting.CreateDefaultLabels();
    m_planSetting.m_rowFlagSetting.SetDefaults();
    m_planSetting.m_gantSetting.SetDefaults();
    CreateDefaultFilters();
    m_gantViewDoc.SetFilterName("<空>");
    m_pFirstNode = nullptr;
    m_pLastNode = nullptr;
    m_nPickedRow = -1;
    return TRUE;
}

void CVelkoryject::CreateDefaultBoxTemplates()
{
    struct Cell {
        int left, top, right, bottom, field, align;
    };
    struct Template {
        const char* name;
        int height;
        std::initializer_list<Cell> cells;
    };
    // Neighbouring cells overlap by one pixel so that their borders coincide.
    const int L = 1;   // left aligned
    const int C = 0;   // centred
    // In "模板2" the upper cell ends at 16 and the lower one starts at 15. The lowest cell of a
    // template ends at its height and the rightmost at 101, the width given to every box below, so
    // a new height or width means new cell coordinates too.
    const Template templates[] = {
        {"模板1", 16, {{0, 0, 101, 16, 1, L}}},
        {"模板2", 51, {{0, 0, 101, 16, 0, L}, {0, 15, 101, 51, 1, L}}},
        {"模板3", 51, {{0, 0, 51, 16, 0, L}, {50, 0, 101, 16, 11, C}, {0, 15, 101, 51, 1, L}}},
        {"模板4",
         61,
         {{0, 0, 51, 16, 0, L},
          {50, 0, 101, 16, 11, C},
          {0, 15, 101, 46, 1, L},
          {0, 45, 51, 61, 6, C},
          {50, 45, 101, 61, 5, C}}},
        {"模板5",
         61,
         {{0, 0, 51, 16, 0, L},
          {50, 0, 101, 16, 11, C},
          {0, 15, 51, 46, 1, L},
          {50, 15, 101, 31, 6, C},
          {50, 30, 101, 46, 5, C},
          {0, 45, 51, 61, 10, C},
          {50, 45, 101, 61, 7, C}}},
        {"模板6",
         76,
         {{0, 0, 61, 16, 0, L},
          {60, 0, 101, 16, 11, C},
          {0, 15, 101, 31, 1, L},
          {0, 30, 51, 46, 10, C},
          {50, 30, 101, 46, 7, C},
          {0, 45, 51, 61, 6, C},
          {50, 45, 101, 61, 5, C},
          {0, 60, 51, 76, 8, C},
          {50, 60, 101, 76, 9, C}}},
    };
    for (const Template& t : templates) {
        auto* pBox = new CActiveBox(0, 0, 101, t.height);
        pBox->SetName(t.name);
        pBox->SetSize(101, t.height);
        pBox->SetOrigin(10, 10);
        // Loading repeats this link for every box it reads.
        pBox->SetProject(this);
        for (const Cell& c : t.cells) {
            CDataCell* pCell = pBox->AddCell(c.left, c.top, c.right, c.bottom);
            pCell->SetField(c.field);
            pCell->SetAlign(c.align);
            pCell->SetFieldIndex(-1);
        }
        m_arrBoxTemplates.Add(pBox);
    }
}

void CVelkoryject::CreateDefaultFilters()
{
    // This filter gets no term. InitNewProject passes the same text to SetFilterName, and
    // FindFilter compares names exactly, so the two literals have to stay identical.
    m_arrFilters.Add(new CFilter("<空>", "没有过滤条件"));
    struct Example {
        const char* name;
        const char* description;
        int field;
        int op;
        const char* value;
    };
    const Example examples[] = {
        {"FL-1", "时差条件", 10, CFilterTerm::opGreater, "10"},
        {"FL-2", "工作时长", 11, CFilterTerm::opGreater, "10"},
        {"FL-3", "工作类型", 4, CFilterTerm::opEqual, "普通工作"},
        {"FL-4", "日历限制", 3, CFilterTerm::opEqual, "1"},
    };
    for (const Example& e : examples) {
        auto* pFilter = new CFilter(e.name, e.description);
        // Each example becomes a filter with a single term: "FL-1" tests field 10 with opGreater
        // against "10". Values are passed as text, even where they are numbers.
        pFilter->AddTerm(new CFilterTerm(e.field, -1, e.op, e.value, ""));
        m_arrFilters.Add(pFilter);
    }
}

CFilter* CVelkoryject::FindFilter(const CString& strName) const
{
    for (INT_PTR i = 0; i < m_arrFilters.GetSize(); ++i) {
        CFilter* pFilter = m_arrFilters.GetAt(i);
        if (pFilter->GetName() == strName)
            return pFilter;
    }
    return nullptr;
}

// Looks for a calendar in three steps: the scale's own code, then "1", then whatever entry the map
// yields first. With a stored code "7" and a map holding only "3", the first two lookups fail and
// the scale is bound to "3".
void CVelkoryject::BindTimeScale()
{
    if (m_pTimeScale == nullptr)
        return;
    m_pTimeScale->SetProject(this);
    // A stored code that names no calendar of the project falls back to the
    // project calendar, so the scale always covers the plan when there is one.
    CCalendarData* pCalendar = FindCalendar(m_pTimeScale->GetCalendarCode());
    if (pCalendar == nullptr)
        pCalendar = FindCalendar(kProjectCalendarCode);
    if (pCalendar == nullptr && !m_mapCalendars.IsEmpty()) {
        // A file without calendar "1": the first calendar of the map.
        POSITION pos = m_mapCalendars.GetStartPosition();
        CString strCode;
        m_mapCalendars.GetNextAssoc(pos, strCode, pCalendar);
    }
    // With an empty calendar map pCalendar is still null here, and the scale is bound to no
    // calendar.
    m_pTimeScale->SetCalendarData(pCalendar);
}

void CVelkoryject::Serialize(CArchive& ar)
{
    CBaseProject::Serialize(ar);
    SerializeOwnPart(ar);
}

void CVelkoryject::SerializeOwnPart(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
        // The load branch reads a scale unconditionally, as the record has no flag for its
        // presence. Leaving it out would shift everything that follows.
        if (m_pTimeScale != nullptr) {
            m_pTimeScale->Serialize(ar);
        } else {
            // A project that never got its defaults still writes a readable
            // record: the scale as constructed.
            CCalendar scale;
            scale.Serialize(ar);
        }
    } else {
        if (RecordIo::ReadVersion(ar) != 1)
            RecordIo::ThrowUnknownVersion();
        delete m_pTimeScale;
        // Cleared before the new, so that a failed allocation does not leave a stale pointer for
        // the destructor to delete a second time.
        m_pTimeScale = nullptr;
        m_pTimeScale = new CCalendar;
        m_pTimeScale->Serialize(ar);
    }
    // From here one sequence serves both storing and loading, so its order is the file format.
    m_arrBoxTemplates.Serialize(ar);
    m_arrFilters.Serialize(ar);
    m_planSetting.Serialize(ar);
    m_gantPrintSetting.Serialize(ar);
    m_pertPrintSetting.Serialize(ar);
    m_arrowPrintSetting.Serialize(ar);
    m_scaleArrowPrintSetting.Serialize(ar);
    m_gantViewDoc.Serialize(ar);
    // Pointers and derived state are set up only after the whole record has been read, since these
    // steps use the templates, settings and outline loaded above.
    if (ar.IsLoading()) {
        BindTimeScale();
        for (INT_PTR i = 0; i < m_arrBoxTemplates.GetSize(); ++i)
            m_arrBoxTemplates.GetAt(i)->SetProject(this);
        // The chosen template is read later by index; keep it on a template.
        int& nTemplate = m_planSetting.m_pertSetting.m_nTemplateIndex;
        // The upper bound is applied first, then the lower. With six templates an index of 9
        // becomes 5; with none nLast is -1, so an index of 0 or more drops to -1 and the second
        // test brings it back to 0.
        const int nLast = static_cast<int>(m_arrBoxTemplates.GetSize()) - 1;
        if (nTemplate > nLast)
            nTemplate = nLast;
        if (nTemplate < 0)
            nTemplate = 0;
        m_gantViewDoc.SetProject(this);
        m_gantViewDoc.RelinkWorks();
        CSuperNodes& root = m_gantViewDoc.GetRoot();
        if (root.HasChildren()) {
            // RollUpDates gets pointers to these local copies, so what it writes through them does
            // not reach the dates in m_planInfo.
            COleDateTime start = m_planInfo.m_dtPlanStart;
            COleDateTime finish = m_planInfo.m_dtPlanEnd;
            root.RollUpDates(&start, &finish, m_planInfo.m_dtPlanStart, m_planInfo.m_dtPlanEnd);
            root.ExpandAll();
        }
    }
}
