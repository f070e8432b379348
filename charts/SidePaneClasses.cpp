#include "charts/SidePaneClasses.h"

#include "charts/LabourResView.h"
#include "charts/RowFlagHeadView.h"
#include "charts/RowFlagTableView.h"

void RegisterSidePaneClasses()
{
    AfxRegisterClasses(
        {RUNTIME_CLASS(CRowFlagHeadView), RUNTIME_CLASS(CRowFlagTableView), RUNTIME_CLASS(CLabourResView)});
}
