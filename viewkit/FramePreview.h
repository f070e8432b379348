#pragma once
// What the base diagram frame needs of the print preview view. The view
// itself belongs to the application shell, above the view kit; the shell
// (and tests) register a factory that makes it, and the frame reaches it
// only through this interface.

#include <functional>

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

class CFrame;
class CFrameWnd;
class CPrintInfo;
class CToolBar;
class CView;
struct CCreateContext;
struct CPrintPreviewState;

// The preview's tool bar and its commands (the preview view handles them).
constexpr UINT IDR_PREVIEW_TOOLBAR = 214;
constexpr UINT ID_PREVIEW_LEFT = 32811;
constexpr UINT ID_PREVIEW_RIGHT = 32812;
constexpr UINT ID_PREVIEW_UP = 32813;
constexpr UINT ID_PREVIEW_DOWN = 32814;
constexpr UINT ID_PREVIEW_ACTUAL_SIZE = 32815;
constexpr UINT ID_PREVIEW_ONE_PAGE = 32816;
constexpr UINT ID_PREVIEW_ALL_PAGES = 32817;
constexpr UINT ID_PREVIEW_PAGE_SETUP = 32818;
constexpr UINT ID_PREVIEW_PRINT_SETUP = 32819;
constexpr UINT ID_PREVIEW_PRINT = 32820;
constexpr UINT ID_PREVIEW_CLOSE = 32821;

class IFramePreview {
public:
    virtual ~IFramePreview() = default;

    // The preview's window.
    virtual CView* GetPreviewView() = 0;
    // The frame that started the preview and gets its end, the frame whose
    // pages are shown, the main frame's saved state and the preview's tool
    // bar; the view owns the state and the tool bar from now on.
    virtual void SetPreviewParts(CFrame* pOrigFrame, CFrame* pPrintFrame, CPrintPreviewState* pState,
                                 CToolBar* pToolBar) = 0;
    // Prepares the job and paginates; FALSE when the frame refuses to
    // prepare printing.
    virtual BOOL SetPrintView(CFrame* pPrintFrame) = 0;
    // The frame whose pages are shown; null until the job was prepared.
    virtual CFrame* GetPrintFrame() const = 0;
    virtual CPrintPreviewState* GetPreviewState() const = 0;
    // Ends the preview through the original frame.
    virtual void OnPreviewClose() = 0;
};

// Makes the preview view as the main frame's first pane; null on failure.
using FramePreviewFactory = std::function<IFramePreview*(CFrameWnd* pMainFrame, CCreateContext* pContext)>;

// Installs the factory and returns the one it replaces (empty: none).
FramePreviewFactory SetFramePreviewFactory(FramePreviewFactory factory);
