/*
 * Gives a project its default colours and widths and stores them together with the five view
 * records. Serialize puts the members' addresses into two tables that saving and loading both
 * walk, so a place in a table is a place in the file. Saving writes version 4; loading accepts 1
 * to 4, and whatever an older file lacks keeps the value the object already had.
 */
#include "model/PlanSetting.h"

#include "model/RecordIo.h"

IMPLEMENT_SERIAL(CPlanSetting, CObject, VERSIONABLE_SCHEMA | 1)

CPlanSetting::CPlanSetting() : m_nVersion(4)
{
    SetDefaultColorsAndWidths();
}

void CPlanSetting::SetDefaultColorsAndWidths()
{
    // A COLORREF has its red in the lowest byte, so 0x0000FA is a red of 250 and 0xFF0000 is pure
    // blue.
    m_crCriticalWork = 0x0000FA;
    m_crRelationLine = 0x000000;
    m_crNormalWork = 0x669933;
    m_crAuxWork = 0xC0C0C0;
    m_crInterrupt = 0x808080;
    m_crSubProject = 0xFFCC99;
    m_crSubProjectWork = 0xFF0000;
    m_crFloat = 0xFF0000;
    m_crFrontLine = 0x0000FA;
    m_crBack = 0xFFFFFF;
    m_crTimeScaleLine = 0x669933;
    m_crFrame = 0x000000;
    m_crCompletedWork = 0x0099FF;
    m_nCriticalWorkWidth = 2;
    m_nNormalWorkWidth = 1;
    m_nAuxWorkWidth = 1;
    m_nRelationLineWidth = 1;
    m_nInterruptWidth = 1;
    m_nFloatWidth = 1;
    m_nFrontLineWidth = 1;
    m_nTimeScaleLineWidth = 1;
    m_nFrameWidth = 4;
    m_nSubProjectWidth = 2;
    m_nSubProjectWorkWidth = 1;
}
void CPlanSetting::Serialize(CArchive& ar)
{
    // Stored order: widths, then colours, then the view records.
    int* const widths[] = {&m_nCriticalWorkWidth, &m_nNormalWorkWidth,   &m_nFrameWidth,
                           &m_nAuxWorkWidth,      &m_nRelationLineWidth, &m_nInterruptWidth,
                           &m_nFloatWidth,        &m_nFrontLineWidth,    &m_nTimeScaleLineWidth,
                           &m_nSubProjectWorkWidth, &m_nSubProjectWidth};
    COLORREF* const colours[] = {&m_crCriticalWork, &m_crRelationLine,  &m_crNormalWork,    &m_crAuxWork,
                                 &m_crInterrupt,    &m_crFloat,         &m_crFrontLine,     &m_crBack,
                                 &m_crTimeScaleLine, &m_crFrame,        &m_crSubProject,    &m_crSubProjectWork,
                                 &m_crCompletedWork};
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(4);
        for (int* pWidth : widths)
            RecordIo::WriteI32(ar, *pWidth);
        for (COLORREF* pColour : colours)
            RecordIo::WriteRaw(ar, *pColour);
        m_gantSetting.Serialize(ar);
        m_pertSetting.Serialize(ar);
        m_arrowSetting.Serialize(ar);
        m_rowFlagSetting.Serialize(ar);
        m_labourCurveSetting.Serialize(ar);
        return;
    }
    const DWORD nVersion = RecordIo::ReadVersion(ar);
    if (nVersion < 1 || nVersion > 4)
        RecordIo::ThrowUnknownVersion();
    // Version 1 lacks the two sub-project widths and the completed-work
    // colour, which stand last in their rows.
    const int nWidths = nVersion == 1 ? 9 : 11;
    // For version 1 the loops stop after m_nTimeScaleLineWidth, the 9th width, and
    // m_crSubProjectWork, the 12th colour. Nothing in the file marks the end of a row, so a wrong
    // count would shift everything read after it.
    const int nColours = nVersion == 1 ? 12 : 13;
    for (int i = 0; i < nWidths; ++i)
        *widths[i] = RecordIo::ReadI32(ar);
    for (int i = 0; i < nColours; ++i)
        RecordIo::ReadRaw(ar, *colours[i]);
    m_gantSetting.Serialize(ar);
    m_pertSetting.Serialize(ar);
    m_arrowSetting.Serialize(ar);
    // Versions 1 and 2 end with the arrow settings and version 3 with the row flags; reading a
    // record that was not stored would consume the data that follows.
    if (nVersion >= 3)
        m_rowFlagSetting.Serialize(ar);
    if (nVersion >= 4)
        m_labourCurveSetting.Serialize(ar);
}
