/*
 * Turns a work's dates into the pieces of its bar: float on either side, then one working piece or
 * working runs with rest around them. BuildBarSegments converts dates to x positions through the
 * scale and passes each piece to a CPieceWriter, which overwrites the record's array from the
 * front. The writer trims the surplus when it goes out of scope, so it must live until the last
 * piece is added.
 */
#include "charts/BarSegments.h"

#include "model/BarSegment.h"
#include "model/BaseProject.h"
#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/TimePeriod.h"
#include "model/Work.h"
#include "model/WorkExtraList.h"

namespace {

// Writes a bar's pieces over the ones it had: a refresh gives most bars the
// same number of pieces again, and the records are reused instead of being
// freed and made anew. Pieces left over are deleted at the end.
class CPieceWriter {
public:
    explicit CPieceWriter(CBarSegmentArray& pieces) : m_pieces(pieces) {}
    // Runs on the early returns of BuildBarSegments as well: two pieces written over five leave
    // exactly two.
    ~CPieceWriter()
    {
        while (m_pieces.GetSize() > m_nWritten)
            m_pieces.DeleteAt(m_pieces.GetSize() - 1);
    }
    CPieceWriter(const CPieceWriter&) = delete;
    CPieceWriter& operator=(const CPieceWriter&) = delete;

    void Add(int xFrom, int xTo, int nKind)
    {
        if (m_nWritten < m_pieces.GetSize()) {
            CBarSegment* piece = m_pieces.GetAt(m_nWritten);
            piece->m_nXFrom = xFrom;
            piece->m_nXTo = xTo;
            piece->m_nKind = nKind;
            // A reused record may still hold an old progress position; new pieces are given 0 too.
            piece->m_nProgressX = 0;
        } else {
            m_pieces.Add(new CBarSegment(xFrom, xTo, nKind, 0));
        }
        ++m_nWritten;
    }

private:
    CBarSegmentArray& m_pieces;
    INT_PTR m_nWritten = 0;
};

} // namespace

void BuildBarSegments(const CWork& work, CWorkExtraList& record, const CCalendar& scale, BOOL bRestDays,
                      const CBaseProject* pFallbackOwner)
{
    CPieceWriter pieces(record.m_arrSegments);
    const CTimeInfo& time = work.m_time;
    auto x = [&scale](const COleDateTime& date) { return scale.DateToX(date, FALSE); };
    auto add = [&pieces](int xFrom, int xTo, int nKind) { pieces.Add(xFrom, xTo, nKind); };

    const int xES = x(time.m_dtEarlyStart);
    const int xEF = x(time.m_dtEarlyFinish);
    const int xLS = x(time.m_dtLateStart);
    const int xLF = x(time.m_dtLateFinish);
    // Compared in pixels, so a float too short to move x gives no piece; xLS = 40 and xES = 60
    // give one from 40 to 60.
    if (xLS < xES)
        add(xLS, xES, CBarSegment::kindFloat);
    if (xEF < xLF)
        add(xEF, xLF, CBarSegment::kindFloat);

    if (!bRestDays) {
        add(xES, xEF, CBarSegment::kindWorking);
        return;
    }
    const CBaseProject* owner = work.GetOwnerProject() != nullptr ? work.GetOwnerProject() : pFallbackOwner;
    // From here on, an early return leaves only the float pieces.
    if (owner == nullptr)
        return;
    CTimePeriodArray runs;
    owner->ResolveCalendar(work.GetCalendarCode())
        .GetWorkingPeriods(time.m_dtEarlyStart, time.m_dtEarlyFinish, runs, scale.GetUnit() == CCalendar::unitHour);
    const INT_PTR count = runs.GetSize();
    if (count == 0)
        return;
    if (time.m_dtEarlyStart < runs.GetAt(0)->m_dtStart)
        add(xES, x(runs.GetAt(0)->m_dtStart), CBarSegment::kindRest);
    // The rest before run j is added after it, so the array is not in left-to-right order: two
    // runs give working, working, rest.
    for (INT_PTR j = 0; j < count; ++j) {
        const CTimePeriod* run = runs.GetAt(j);
        add(x(run->m_dtStart), x(run->m_dtEnd), CBarSegment::kindWorking);
        if (j > 0)
            add(x(runs.GetAt(j - 1)->m_dtEnd), x(run->m_dtStart), CBarSegment::kindRest);
    }
    if (runs.GetAt(count - 1)->m_dtEnd < time.m_dtEarlyFinish)
        add(x(runs.GetAt(count - 1)->m_dtEnd), xEF, CBarSegment::kindRest);
}
