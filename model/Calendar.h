#pragma once
// The time scale: maps dates to horizontal pixel positions and back for every
// time-scaled picture of a project. One per document, owned and stored by the
// main project and bound to one working calendar, whose range start and range
// length give the stretch of time the scale covers.
//
// A scale has a unit (hour, day, week, ten-day period, month, quarter) and a
// unit width in pixels. Every unit is drawn exactly one width wide whatever
// its length in days; the days inside a unit advance by a fixed fraction of
// the width (1/7, 1/10, 1/30, 1/90), so long months overrun their line and
// short ones fall short of it. x = 0 lies a lead-in before the range start.
//
// Positions are defined by day-by-day walks from the origin. The scale keeps
// the results of those walks per state (unit, width, origin, range and
// extension lists), so a conversion is a lookup; any change of that state,
// including one made directly to the bound working calendar's range, is seen
// at the next call and the walks are redone.

#include <memory>
#include <utility>
#include <vector>

#include "model/TimeExtend.h"
#include "platform/core/Geometry.h"
#include "platform/core/LogFont.h"
#include "platform/core/Object.h"
#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CArchive;
class CCalendarData;
class CDC;
class CVelkoryject;
class IDocumentEvents;

class CCalendar : public CObject {
    DECLARE_SERIAL(CCalendar)
public:
    enum {
        unitHour = 0,
        unitDay = 1,
        unitWeek = 2,
        unitTenDays = 3, // a month split into periods starting on days 1, 11 and 21
        unitMonth = 4,
        unitQuarter = 5
    };

    // The narrowest zoom: the scale never gets smaller than this many pixels
    // per quarter.
    static constexpr int kMinQuarterWidth = 20;

    CCalendar();
    CCalendar(const CCalendar&) = delete;
    CCalendar& operator=(const CCalendar&) = delete;
    ~CCalendar() override;

    // Binding. The owner sets the project, the working calendar and the code
    // after creating or loading the scale.
    void SetCalendarData(CCalendarData* pCalendarData);
    CCalendarData* GetCalendarData() const { return m_pCalendarData; }
    void SetProject(CVelkoryject* pProject) { m_pProject = pProject; }
    CVelkoryject* GetProject() const { return m_pProject; }
    // Where unit changes announce themselves (the project's document).
    void SetDocumentEvents(IDocumentEvents* pEvents) { m_pDocumentEvents = pEvents; }
    // The working calendar's code as read from the file.
    const CString& GetCalendarCode() const { return m_strCalendarCode; }
    void SetCalendarCode(const CString& strCode) { m_strCalendarCode = strCode; }

    LOGFONT GetLogFont() const { return m_logFont; }

    // New-project settings: day unit at width 10 (lead-in recomputed), both
    // header switches on, no margin, the header font "Times New Roman" of
    // height -11 in GB2312, line colour 0x669933, black texts, and the header
    // height that font needs. Returns TRUE.
    BOOL SetDefaults();
    // The header needs three bands of the font's height plus three pixels of
    // lines: 3 x (3 + |font height|), 42 for the default font. The height is
    // taken by magnitude so that a font given by its cell height (positive)
    // does not give a negative header.
    static int HeaderHeightFor(LONG lfHeight);
    // Opens the font dialog on the header font and colour; on OK takes both
    // and the header height they need. Needs the user interface (defined in
    // the view kit). TRUE when the user chose.
    BOOL ChooseFont();

    // The ruler header of three bands (elapsed days, coarse unit, the scale's
    // own unit) for a pane at device x origin xOrigin; defined in the view
    // kit. On screen only what the clip box shows is walked; when printing,
    // the scale up to nPrintWidth.
    void DrawScale(BOOL bExtend, BOOL bTopRuler, CDC* pDC, int xOrigin, int yOrigin, int nPrintWidth,
                   BOOL bPrinting);
    // Light dashed vertical lines at regular unit lines from y 0 to nBottom;
    // defined in the view kit.
    void DrawGridLines(BOOL bExtend, CDC* pDC, int xOrigin, int yOrigin, int nBottom, int nPrintWidth,
                       BOOL bPrinting) const;
    // Strokes the DC's current path with a geometric pen of that width and
    // colour: flat ends and mitre joins unless bRoundEnds. Defined in the
    // view kit.
    static void StrokePathWithPen(COLORREF cr, CDC* pDC, int nWidth, BOOL bRoundEnds);
    // Names of the period that begins on the date: "上", "中", "下" for the
    // ten-day periods starting on the 1st, 11th and 21st, "一" to "四" for
    // the quarters starting in January, April, July and October. Day / 10
    // and month / 3 pick the name, so the 30th, the 31st and December give
    // the empty text.
    static CString GetTenDayName(const COleDateTime& date);
    static CString GetQuarterName(const COleDateTime& date);

    int GetUnit() const { return m_nUnit; }
    int GetUnitWidth() const { return m_nUnitWidth; }
    // The width a unit gets when it is chosen: hour 12, day 13, week 17,
    // ten-day period 16, month 21, quarter 34; 0 for anything else.
    static int GetDefaultUnitWidth(int nUnit);

    // Chooses another unit with its default width and updates every view.
    // The lead-in is left as it is. The current unit, or a unit outside
    // hour..quarter, changes nothing.
    void SetUnit(int nUnit);
    // Sets the width (the callers pass the current width plus or minus 1),
    // switching to the next finer or coarser unit at fixed thresholds so that
    // the pixels per day stay the same across a switch. TRUE when the unit or
    // the width changed; FALSE tells fit-to-page loops that a limit was
    // reached (20 pixels per quarter, 24 pixels per hour).
    BOOL Zoom(int nNewWidth);
    // Puts back a unit and width saved before printing, without the zoom
    // thresholds, and recomputes the lead-in. A width below 1 becomes the
    // unit's default width; a unit outside hour..quarter changes nothing.
    void RestoreScale(int nUnit, int nWidth);
    // lead-in = (55 / width + 1) steps of 1 hour, 1, 7, 10, 30 or 50 days.
    void UpdateLeadIn();

    COleDateTimeSpan GetLeadIn() const { return m_spanLeadIn; }
    // x = 0: the working calendar's range start minus the lead-in.
    COleDateTime GetOrigin() const;

    // x of a date, or -1 when the date lies before the range start (or the
    // scale is not bound). With bExtend the extension widths of every earlier
    // date are added. The last argument is accepted for the callers and not
    // consulted.
    int DateToX(const COleDateTime& date, BOOL bExtend, BOOL bUnused = FALSE) const;
    // The date at x: an x in (k × w, (k + 1) × w] of an hour or day scale
    // gives origin + k units; on the other scales the first day whose left
    // edge lies at or beyond x (the origin day up to its right edge). Negative
    // x steps backward from the origin. An unknown unit, or an unbound scale,
    // gives the unset date 100-01-01.
    COleDateTime XToDate(int x, BOOL bExtend) const;
    // DateToX of range start + span.
    int SpanToX(const COleDateTimeSpan& span, BOOL bExtend) const;
    // XToDate of x minus the range start.
    COleDateTimeSpan XToSpan(int x, BOOL bExtend) const;
    // cx: width of the whole scale up to the unit line after the range end,
    // plus the margin; cy: the header height.
    CSize GetScaleSize(BOOL bExtend) const;
    // Width of the range alone (no lead-in) at 20 pixels per quarter, plus
    // the margin: the lower bound when a frame shrinks the scale to its pages.
    int GetMinScaleWidth(BOOL bExtend) const;

    // The bound working calendar's answers; an unbound scale answers as plain
    // calendar time, in which every unit is working.
    BOOL IsWorkingDay(const COleDateTime& date) const;
    BOOL IsWorkingHour(const COleDateTime& date) const;
    COleDateTimeSpan CountWorkingTime(const COleDateTime& start, const COleDateTime& end) const;

    // Extension list A: any number of widths per date. Returns the index of
    // the new width at that date (0 for the first). Widths are 16-bit:
    // anything outside 0..65535 is clamped. A date that is not a number is
    // not taken (result 0).
    int AddExtend(const COleDateTime& date, int nWidth);
    // Extension list A filled in one step: for each date in turn, count
    // widths of nWidth, as AddExtend called count times per date would add
    // them, without moving the entries already placed for every new one.
    // Only for an empty list and dates that are numbers, none equal to
    // another, so that each date's widths are numbered 0 to count - 1;
    // anything else returns FALSE and changes nothing.
    BOOL FillExtendsA(const std::vector<std::pair<COleDateTime, int>>& dates, int nWidth);
    // Extension list B: one width per date, the largest one asked for.
    void SetMaxExtend(const COleDateTime& date, int nWidth);
    // Sum of the list-A widths 0..nIndex at exactly that date; 0 for a
    // negative index or a date without entry.
    int GetExtendOffset(const COleDateTime& date, int nIndex) const;
    // Widths of both lists at dates d with from <= d < to (the dates may come
    // in either order); 0 when either date has day number exactly 0.
    int SumExtends(const COleDateTime& from, const COleDateTime& to) const;
    void ClearExtendsA();
    void ClearExtendsB();
    // Both lists stand in ascending date order without two equal dates.
    const CTimeExtendArray& GetExtendsA() const { return m_extendsA; }
    const CTimeExtendArray& GetExtendsB() const { return m_extendsB; }

    // Version 2 always; versions 1 (without the calendar-dates switch) and 2
    // load, any other stops the load. List B, the lead-in, the header height
    // and the pointers are never stored.
    void Serialize(CArchive& ar) override;

    // Header settings and values that the header drawing keeps; the record
    // stores them.
    int m_nMargin = 0; // pixels after the last unit
    int m_bProjectCalendar = 1; // header shows the elapsed-day band
    int m_bCalendarDates = 1; // header labels with calendar dates, else elapsed numbers
    COLORREF m_crLine = 0x669933;
    int m_nLabelStep = 0; // written by Zoom, stored, read by nothing
    COLORREF m_crFont = 0;
    int m_nHeaderHeight = 42;
    int m_nBandHeight = 0;
    int m_nReserved1 = 0;
    int m_nReserved2 = 0;
    LOGFONT m_logFont;

private:
    class CScaleCache;

    // The cache, brought up to date with the scale's current state.
    CScaleCache& Cache() const;
    void ExtendsChanged();
    void NormaliseExtendsA();

    int m_nVersion = 2;
    CVelkoryject* m_pProject = nullptr;
    IDocumentEvents* m_pDocumentEvents = nullptr;
    CCalendarData* m_pCalendarData = nullptr;
    CString m_strCalendarCode;
    CTimeExtendArray m_extendsA;
    CTimeExtendArray m_extendsB;
    COleDateTimeSpan m_spanLeadIn;
    int m_nUnitWidth = 10;
    int m_nUnit = unitDay;

    unsigned m_nExtendsVersion = 0;
    mutable std::unique_ptr<CScaleCache> m_pCache;
};
