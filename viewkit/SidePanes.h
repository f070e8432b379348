#pragma once
// The panes that stand beside the time-scaled charts without being charts
// themselves: the header of the row-annotation column (or the caption of the
// labour row), the row-annotation table and the labour curve. The bar-chart
// library builds them; the time-scaled arrow frame, in a library that may not
// link that one, shows them too. It makes them by run-time class name in its
// splitter and sets them up through the interfaces below, which the panes
// implement. The library that builds the panes registers their classes by
// name before any frame is made.

#include "platform/core/WinTypes.h"

class CDC;

// Run-time class names of the panes.
constexpr const char* kRowFlagHeadViewName = "CRowFlagHeadView";
constexpr const char* kRowFlagTableViewName = "CRowFlagTableView";
constexpr const char* kLabourResViewName = "CLabourResView";

// The header pane of the row-annotation column, or the caption of the
// labour row beside the curve.
class IRowFlagHeadPane {
public:
    virtual ~IRowFlagHeadPane() = default;
    // 1 (as made): the raised header cell "分部分项"; 0: the labour row's
    // caption.
    virtual void SetHeaderMode(BYTE bHeader) = 0;
    // 1 in the bar-chart frame, 0 in the time-scaled arrow frame.
    virtual void SetInGantFrame(BYTE bInGantFrame) = 0;
    // The printed form at the context's logical origin, within its clip.
    virtual void DrawForPrint(CDC* pDC) = 0;
};

// The labour curve pane of the labour row.
class ILabourPane {
public:
    virtual ~ILabourPane() = default;
    // 1 in the bar-chart frame, 0 in the time-scaled arrow frame.
    virtual void SetInGantFrame(BYTE bInGantFrame) = 0;
    // 0 while the caption pane beside the curve shows the title.
    virtual void SetOwnCaption(BYTE bOwnCaption) = 0;
    // Whether dates are placed with the time scale's extension widths; the
    // pane's updates take it anew from the frame it sits in.
    virtual void SetUseExtends(BYTE bUseExtends) = 0;
};
