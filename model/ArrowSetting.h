#pragma once
// Settings of the two arrow diagrams (time-scaled and logic) and of the arrow
// network's layout. Stored inside the plan settings.

#include "model/TextShow.h"
#include "platform/core/LogFont.h"
#include "platform/core/Object.h"
#include "model/OwnedArray.h"
#include "platform/core/WinTypes.h"

using CTextShowArray = COwnedArray<CTextShow>;

class CArrowSetting : public CObject
{
    DECLARE_SERIAL(CArrowSetting)
public:
    CArrowSetting();
    CArrowSetting(const CArrowSetting&) = delete;
    CArrowSetting& operator=(const CArrowSetting&) = delete;
    void Serialize(CArchive& ar) override;

    BOOL GetStaggerNodes() const { return m_bStaggerNodes; }
    void SetStaggerNodes(BOOL b) { m_bStaggerNodes = b; }
    BOOL GetShowRestDays() const { return m_bShowRestDays; }
    void SetShowRestDays(BOOL b) { m_bShowRestDays = b; }
    int GetNodeRadiusX() const { return m_nNodeRadiusX; }
    void SetNodeRadiusX(int n) { m_nNodeRadiusX = n; }
    int GetNodeRadiusY() const { return m_nNodeRadiusY; }
    void SetNodeRadiusY(int n) { m_nNodeRadiusY = n; }
    int GetLayerSpacing() const { return m_nLayerSpacing; }
    // Stores n clamped into 25..200.
    void SetLayerSpacing(int n);
    int GetLogicLineLength() const { return m_nLogicLineLength; }
    // Stores n and returns TRUE when n > 20; otherwise stores 20 and returns
    // FALSE, which ends the logic frame's fit-to-pages narrowing.
    BOOL SetLogicLineLength(int n);
    LOGFONT GetNumberFont() const { return m_lfNumber; }
    void SetNumberFont(const LOGFONT& lf) { m_lfNumber = lf; }

    // The six labels of a new project around each work arrow.
    void CreateDefaultLabels();

    static constexpr int kMinLayerSpacing = 25;
    static constexpr int kMaxLayerSpacing = 200;
    static constexpr int kMinLogicLineLength = 20;

    BOOL m_bSingleStartEnd;   // one start node and one end node
    CTextShowArray m_labels;  // owned
    DWORD m_nVersion;
    BOOL m_bFrontLine;
    BOOL m_bEndMark;
    int m_nSpare;             // stored and loaded only

private:
    int m_nNodeRadiusX;
    int m_nNodeRadiusY;
    BOOL m_bStaggerNodes;
    BOOL m_bShowRestDays;
    int m_nLayerSpacing;
    int m_nLogicLineLength;
    LOGFONT m_lfNumber;
};
