/*
 * Hands the run-time classes of the row-flag, labour and work-table panes to the framework's
 * registry in one call, keeping no state itself.
 */
#include "charts/SidePaneClasses.h"

#include "charts/LabourResView.h"
#include "charts/RowFlagHeadView.h"
#include "charts/RowFlagTableView.h"
#include "charts/TableHeadView.h"
#include "charts/WorkTableView.h"

void RegisterSidePaneClasses()
{
    AfxRegisterClasses(
        {RUNTIME_CLASS(CRowFlagHeadView), RUNTIME_CLASS(CRowFlagTableView), RUNTIME_CLASS(CLabourResView),
         RUNTIME_CLASS(CTableHeadView), RUNTIME_CLASS(CWorkTableView)});
}
