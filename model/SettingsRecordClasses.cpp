/*
 * Hands the runtime classes of the settings, list, print and marker records to AfxRegisterClasses
 * in a single call. An archive names the class of each stored object, and loading needs that name
 * to lead to a runtime class.
 */
#include "model/SettingsRecordClasses.h"

#include "model/ActiveBox.h"
#include "model/ArrowPrintSetting.h"
#include "model/ArrowSetting.h"
#include "model/Column.h"
#include "model/DataCell.h"
#include "model/Filter.h"
#include "model/FilterTerm.h"
#include "model/Flag.h"
#include "model/GantPrintSetting.h"
#include "model/GantSeting.h"
#include "model/GroupTerm.h"
#include "model/Pentagon.h"
#include "model/PertPrintSetting.h"
#include "model/PertSeting.h"
#include "model/PlanSetting.h"
#include "model/PrintSetting.h"
#include "model/Quadrangle.h"
#include "model/Round.h"
#include "model/RowFlagSetting.h"
#include "model/RowFlagShow.h"
#include "model/Rriangle.h"
#include "model/ScaleArrowPrintSetting.h"
#include "model/Shape.h"
#include "model/SortTerm.h"
#include "model/TitlePrintSetting.h"
#include "model/VelkoryProject.h"
#include "model/WorkTableSetting.h"

void RegisterSettingsRecordClasses()
{
    // Each RUNTIME_CLASS entry refers to a static member of its class, which makes the linker take
    // in the object file that defines it. From a static library, an object file that nothing
    // refers to is left out, along with its registration. A new record class of this group needs
    // its include above and an entry here.
    AfxRegisterClasses({
        RUNTIME_CLASS(CActiveBox),          RUNTIME_CLASS(CArrowPrintSetting), RUNTIME_CLASS(CArrowSetting),
        RUNTIME_CLASS(CColumn),             RUNTIME_CLASS(CDataCell),          RUNTIME_CLASS(CFilter),
        RUNTIME_CLASS(CFilterTerm),         RUNTIME_CLASS(CFlag),              RUNTIME_CLASS(CGantPrintSetting),
        RUNTIME_CLASS(CGantSeting),         RUNTIME_CLASS(CGroupTerm),         RUNTIME_CLASS(CPentagon),
        RUNTIME_CLASS(CPertPrintSetting),   RUNTIME_CLASS(CPertSeting),        RUNTIME_CLASS(CPlanSetting),
        RUNTIME_CLASS(CPrintSetting),       RUNTIME_CLASS(CQuadrangle),        RUNTIME_CLASS(CRound),
        RUNTIME_CLASS(CRowFlagSetting),     RUNTIME_CLASS(CRowFlagShow),       RUNTIME_CLASS(CRriangle),
        RUNTIME_CLASS(CScaleArrowPrintSetting), RUNTIME_CLASS(CShape),         RUNTIME_CLASS(CSortTerm),
        RUNTIME_CLASS(CTitlePrintSetting),  RUNTIME_CLASS(CVelkoryject),       RUNTIME_CLASS(CWorkTableSetting),
    });
}
