/*
 * Registers the runtime classes of the project's records in one call, which has to run before a
 * project file is read. Every class is named here explicitly, which is why the headers of all of
 * them are included: RUNTIME_CLASS needs the full class declaration.
 */
#include "model/ProjectRecordClasses.h"

#include "model/ActualRes.h"
#include "model/ActuralPrice.h"
#include "model/BaseProject.h"
#include "model/BudgetRes.h"
#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/ChildProject.h"
#include "model/Code.h"
#include "model/CodeValue.h"
#include "model/CurveValue.h"
#include "model/GantViewDoc.h"
#include "model/JoinNode.h"
#include "model/LabourResLine.h"
#include "model/Node.h"
#include "model/PlanInfo.h"
#include "model/PlanRes.h"
#include "model/PosRelat.h"
#include "model/PreRelat.h"
#include "model/RelatLine.h"
#include "model/RelatRec.h"
#include "model/Res.h"
#include "model/ResCurve.h"
#include "model/ResGraph.h"
#include "model/ResGroup.h"
#include "model/ResInGroup.h"
#include "model/ResLimit.h"
#include "model/ResUnit.h"
#include "model/Resource.h"
#include "model/SpacialDay.h"
#include "model/SplitRec.h"
#include "model/SuperNode.h"
#include "model/SuperNodes.h"
#include "model/TextShow.h"
#include "model/TimeExtend.h"
#include "model/TimeInfo.h"
#include "model/Work.h"
#include "model/WorkCode.h"
#include "model/WorkInfo.h"
#include "model/WorkLine.h"
#include "model/WorkResource.h"

// RUNTIME_CLASS refers to the static class descriptor that the class's own source file defines,
// and this reference makes the linker bring that file in. A new record class of the project needs
// its header above and an entry in the list below.
void RegisterProjectRecordClasses()
{
    // Derived records such as CPlanRes stand beside their base CRes, because each class is found
    // under its own name and the base's entry does not cover them. Lists read with SerializeAny,
    // such as CRes::m_arrItems, depend on this most, as their members can be of any class.
    AfxRegisterClasses({
        RUNTIME_CLASS(CBaseProject),  RUNTIME_CLASS(CWork),        RUNTIME_CLASS(CChildProject),
        RUNTIME_CLASS(CWorkInfo),     RUNTIME_CLASS(CWorkCode),    RUNTIME_CLASS(CSplitRec),
        RUNTIME_CLASS(CWorkResource), RUNTIME_CLASS(CTimeInfo),    RUNTIME_CLASS(CPreRelat),
        RUNTIME_CLASS(CPosRelat),     RUNTIME_CLASS(CCode),        RUNTIME_CLASS(CCodeValue),
        RUNTIME_CLASS(CPlanInfo),     RUNTIME_CLASS(CCalendarData), RUNTIME_CLASS(CSpacialDay),
        RUNTIME_CLASS(CWorkLine),     RUNTIME_CLASS(CRelatLine),   RUNTIME_CLASS(CRelatRec),
        RUNTIME_CLASS(CNode),         RUNTIME_CLASS(CJoinNode),    RUNTIME_CLASS(CLabourResLine),
        RUNTIME_CLASS(CTextShow),     RUNTIME_CLASS(CRes),         RUNTIME_CLASS(CPlanRes),
        RUNTIME_CLASS(CBudgetRes),    RUNTIME_CLASS(CActualRes),   RUNTIME_CLASS(CActuralPrice),
        RUNTIME_CLASS(CCurveValue),   RUNTIME_CLASS(CResCurve),    RUNTIME_CLASS(CResGraph),
        RUNTIME_CLASS(CResGroup),     RUNTIME_CLASS(CResInGroup),  RUNTIME_CLASS(CResLimit),
        RUNTIME_CLASS(CResource),     RUNTIME_CLASS(CResUnit),
        // Time scale and outline state, stored in the main project's record.
        RUNTIME_CLASS(CCalendar),     RUNTIME_CLASS(CTimeExtend),  RUNTIME_CLASS(CGantViewDoc),
        RUNTIME_CLASS(CSuperNode),    RUNTIME_CLASS(CSuperNodes),
    });
}
