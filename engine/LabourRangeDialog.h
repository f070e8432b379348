#pragma once
// What the project hands to the labour-range dialog it opens through the
// modal-dialog seam when the user drags out a range in the labour pane.

#include "platform/core/ModalDialogs.h"
#include "platform/core/WinTypes.h"

class CBaseProject;
class CLabourResLine;

constexpr UINT IDD_LABOUR_RANGE = 320; // "输入指定范围内的劳动力资源"

// The dialog shows the range's dates in the project's time unit (1 day,
// 0 hour) and writes start, end and amount into the range on OK only.
class CLabourRangeDlgArgs : public CDialogArgs {
public:
    CBaseProject* m_pProject = nullptr;
    CLabourResLine* m_pRange = nullptr;
    int m_nTimeUnit = 1;
};
