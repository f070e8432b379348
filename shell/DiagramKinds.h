#pragma once
// The four kinds of diagram a document is shown in, and the frame and view
// classes of each. The main frame opens a kind through the application's
// template of that kind; the templates are made from this table.

struct CRuntimeClass;

enum DiagramKind { kindScaleArrow, kindArrow, kindGant, kindPert, kindCount };

struct DiagramKindClasses {
    CRuntimeClass* pFrameClass;
    CRuntimeClass* pViewClass;
};

// The classes of the kind. A kind whose frame is not built yet opens the
// base diagram frame around the base view.
DiagramKindClasses GetDiagramKindClasses(DiagramKind kind);
