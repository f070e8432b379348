#include "shell/DiagramKinds.h"

#include "charts/GantFrame.h"
#include "charts/GantView.h"
#include "diagrams/ArrowFrame.h"
#include "diagrams/ArrowView.h"
#include "diagrams/PertFrame.h"
#include "diagrams/PertView.h"
#include "diagrams/ScaleArrowFrame.h"
#include "diagrams/ScaleArrowView.h"
#include "viewkit/Frame.h"
#include "viewkit/NetPlanView.h"

namespace {

// One line a kind, in the order of DiagramKind: a frame, once it exists,
// puts its frame and view classes on its line.
const DiagramKindClasses kKinds[kindCount] = {
    {RUNTIME_CLASS(CScaleArrowFrame), RUNTIME_CLASS(CScaleArrowView)}, // time-scaled arrow diagram
    {RUNTIME_CLASS(CArrowFrame), RUNTIME_CLASS(CArrowView)}, // logic arrow diagram
    {RUNTIME_CLASS(CGantFrame), RUNTIME_CLASS(CGantView)}, // bar chart
    {RUNTIME_CLASS(CPertFrame), RUNTIME_CLASS(CPertView)}, // precedence diagram
};

} // namespace

DiagramKindClasses GetDiagramKindClasses(DiagramKind kind)
{
    return kind >= 0 && kind < kindCount ? kKinds[kind] : kKinds[kindScaleArrow];
}
