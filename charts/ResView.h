#pragma once
// A resource chart pane that only names itself: it writes "资源图表" near its
// top left corner. No frame shows it yet.

#include "viewkit/NetPlanView.h"

class CResView : public CNetPlanView {
    DECLARE_DYNCREATE(CResView)
public:
    CResView();
    ~CResView() override;

    void OnDraw(CDC* pDC) override;
};
