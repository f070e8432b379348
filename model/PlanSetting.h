/*
 * Private colours and widths are reached through pairs of accessors, while the five view records
 * are public members that callers use directly. The setters only store: they check nothing and
 * notify nobody, so redrawing is up to the caller. SetDefaultColorsAndWidths resets the private
 * values and leaves the view records alone. Serialize carries both groups.
 */
#pragma once
// The display settings of one project: the colours and pen widths every
// diagram, chart and table draws with, and the settings records of each view.
// Not undoable.

#include "model/ArrowSetting.h"
#include "model/GantSeting.h"
#include "model/LabourCurveSetting.h"
#include "model/PertSeting.h"
#include "model/RowFlagSetting.h"
#include "platform/core/Object.h"
#include "platform/core/WinTypes.h"

class CPlanSetting : public CObject
{
    DECLARE_SERIAL(CPlanSetting)
public:
    CPlanSetting();
    // With copying deleted, settings pass to another object through the accessors or through
    // Serialize.
    CPlanSetting(const CPlanSetting&) = delete;
    CPlanSetting& operator=(const CPlanSetting&) = delete;
    // Loading writes straight into the members. An unknown version is refused before any of them
    // changes, but a load that fails later leaves the values read so far in place.
    void Serialize(CArchive& ar) override;

    // The colours and widths of a new project (the colour dialog's default
    // button puts these back).
    void SetDefaultColorsAndWidths();

    // Colours are kept exactly as given. Build them with RGB(r, g, b) rather than as a 0xRRGGBB
    // number: the default sub-project colour 0xFFCC99 is RGB(0x99, 0xCC, 0xFF), a light blue.
    COLORREF GetCriticalWorkColor() const { return m_crCriticalWork; }
    void SetCriticalWorkColor(COLORREF cr) { m_crCriticalWork = cr; }
    COLORREF GetRelationLineColor() const { return m_crRelationLine; }
    void SetRelationLineColor(COLORREF cr) { m_crRelationLine = cr; }
    COLORREF GetNormalWorkColor() const { return m_crNormalWork; }
    void SetNormalWorkColor(COLORREF cr) { m_crNormalWork = cr; }
    COLORREF GetAuxWorkColor() const { return m_crAuxWork; }
    void SetAuxWorkColor(COLORREF cr) { m_crAuxWork = cr; }
    COLORREF GetInterruptColor() const { return m_crInterrupt; }
    void SetInterruptColor(COLORREF cr) { m_crInterrupt = cr; }
    COLORREF GetSubProjectColor() const { return m_crSubProject; }
    void SetSubProjectColor(COLORREF cr) { m_crSubProject = cr; }
    COLORREF GetSubProjectWorkColor() const { return m_crSubProjectWork; }
    void SetSubProjectWorkColor(COLORREF cr) { m_crSubProjectWork = cr; }
    // Starts equal to the sub-project work colour, as the front line starts equal to the critical
    // work colour, but each is a separate value and changes alone.
    COLORREF GetFloatColor() const { return m_crFloat; }
    void SetFloatColor(COLORREF cr) { m_crFloat = cr; }
    COLORREF GetFrontLineColor() const { return m_crFrontLine; }
    void SetFrontLineColor(COLORREF cr) { m_crFrontLine = cr; }
    COLORREF GetBackColor() const { return m_crBack; }
    void SetBackColor(COLORREF cr) { m_crBack = cr; }
    COLORREF GetTimeScaleLineColor() const { return m_crTimeScaleLine; }
    void SetTimeScaleLineColor(COLORREF cr) { m_crTimeScaleLine = cr; }
    COLORREF GetFrameColor() const { return m_crFrame; }
    void SetFrameColor(COLORREF cr) { m_crFrame = cr; }
    // Version 1 files have no such colour, so after loading one this returns what the object held
    // before.
    COLORREF GetCompletedWorkColor() const { return m_crCompletedWork; }
    void SetCompletedWorkColor(COLORREF cr) { m_crCompletedWork = cr; }

    // Widths have no lower or upper limit here. By default the frame is widest with 4, critical
    // works and sub-projects have 2, and the others 1.
    int GetCriticalWorkWidth() const { return m_nCriticalWorkWidth; }
    void SetCriticalWorkWidth(int n) { m_nCriticalWorkWidth = n; }
    int GetNormalWorkWidth() const { return m_nNormalWorkWidth; }
    void SetNormalWorkWidth(int n) { m_nNormalWorkWidth = n; }
    int GetAuxWorkWidth() const { return m_nAuxWorkWidth; }
    void SetAuxWorkWidth(int n) { m_nAuxWorkWidth = n; }
    int GetRelationLineWidth() const { return m_nRelationLineWidth; }
    void SetRelationLineWidth(int n) { m_nRelationLineWidth = n; }
    int GetInterruptWidth() const { return m_nInterruptWidth; }
    void SetInterruptWidth(int n) { m_nInterruptWidth = n; }
    int GetFloatWidth() const { return m_nFloatWidth; }
    void SetFloatWidth(int n) { m_nFloatWidth = n; }
    int GetFrontLineWidth() const { return m_nFrontLineWidth; }
    void SetFrontLineWidth(int n) { m_nFrontLineWidth = n; }
    int GetTimeScaleLineWidth() const { return m_nTimeScaleLineWidth; }
    void SetTimeScaleLineWidth(int n) { m_nTimeScaleLineWidth = n; }
    int GetFrameWidth() const { return m_nFrameWidth; }
    void SetFrameWidth(int n) { m_nFrameWidth = n; }
    int GetSubProjectWidth() const { return m_nSubProjectWidth; }
    void SetSubProjectWidth(int n) { m_nSubProjectWidth = n; }
    int GetSubProjectWorkWidth() const { return m_nSubProjectWorkWidth; }
    void SetSubProjectWorkWidth(int n) { m_nSubProjectWorkWidth = n; }

    // Set to 4 by the constructor and not changed by loading; Serialize goes by the version it
    // reads from the file.
    DWORD m_nVersion;
    // The view records are stored in this order, after the widths and colours.
    CGantSeting m_gantSetting;
    CPertSeting m_pertSetting;
    CArrowSetting m_arrowSetting;
    CRowFlagSetting m_rowFlagSetting;
    CLabourCurveSetting m_labourCurveSetting;

private:
    // The constructor fills these colours and the widths below through SetDefaultColorsAndWidths,
    // so a new member needs a line there or it starts undefined. To be stored it also needs a
    // place at the end of its table in Serialize, with a new version number. The order of
    // declaration has no effect on the file.
    COLORREF m_crCriticalWork;
    COLORREF m_crRelationLine;
    COLORREF m_crNormalWork;
    COLORREF m_crAuxWork;
    COLORREF m_crInterrupt;
    COLORREF m_crSubProject;
    COLORREF m_crSubProjectWork;
    COLORREF m_crFloat;
    COLORREF m_crFrontLine;
    COLORREF m_crBack;
    COLORREF m_crTimeScaleLine;
    COLORREF m_crFrame;
    COLORREF m_crCompletedWork;
    int m_nCriticalWorkWidth;
    int m_nNormalWorkWidth;
    int m_nAuxWorkWidth;
    int m_nRelationLineWidth;
    int m_nInterruptWidth;
    int m_nFloatWidth;
    int m_nFrontLineWidth;
    int m_nTimeScaleLineWidth;
    int m_nFrameWidth;
    int m_nSubProjectWidth;
    int m_nSubProjectWorkWidth;
};
