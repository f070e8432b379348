#pragma once
// What the views ask of the main frame: its status panes, the flag that
// suppresses the context menu while they draw for a printer, the flags of
// the two optional panes of the diagram frames, and the navigation bar.
// The shell's main frame implements it; tests install the recording stub
// below. With nothing installed the views skip these updates, as they do
// when the program has no main window.

#include <vector>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class IMainFrameServices {
public:
    virtual ~IMainFrameServices() = default;

    // The status bar's pane, repainted at once.
    virtual void SetPaneText(int nPane, const CString& text) = 0;
    virtual CString GetPaneText(int nPane) const = 0;

    // Set while a view draws for a printer or the preview; no context menu
    // shows meanwhile.
    virtual void SetNoContextMenu(BOOL bSuppress) = 0;
    virtual BOOL GetNoContextMenu() const = 0;

    // The row-annotation column and the labour row of the diagram frames.
    virtual BOOL IsRowFlagHidden() const = 0;
    virtual BOOL IsLabourHidden() const = 0;

    // The navigation bar and its map.
    virtual BOOL IsNavigatorVisible() const = 0;
    virtual void ShowNavigator(BOOL bShow) = 0;
    // Redraws the frame of the visible part of the active view on the map.
    virtual void UpdateViewRect() = 0;
    // Repaints the whole map (after a document update).
    virtual void InvalidateNavigator() = 0;
};

// Installs the services (not owned) and returns the previous ones; null
// removes them.
IMainFrameServices* SetMainFrameServices(IMainFrameServices* pServices);
IMainFrameServices* GetMainFrameServices();

// A stand-in that keeps what it is told and counts the map requests.
// Constructing one installs it; destroying it puts the previous one back.
class CMainFrameServicesStub : public IMainFrameServices {
public:
    CMainFrameServicesStub();
    ~CMainFrameServicesStub() override;
    CMainFrameServicesStub(const CMainFrameServicesStub&) = delete;
    CMainFrameServicesStub& operator=(const CMainFrameServicesStub&) = delete;

    void SetPaneText(int nPane, const CString& text) override;
    CString GetPaneText(int nPane) const override;
    void SetNoContextMenu(BOOL bSuppress) override { m_bNoContextMenu = bSuppress; }
    BOOL GetNoContextMenu() const override { return m_bNoContextMenu; }
    BOOL IsRowFlagHidden() const override { return m_bRowFlagHidden; }
    BOOL IsLabourHidden() const override { return m_bLabourHidden; }
    BOOL IsNavigatorVisible() const override { return m_bNavigatorVisible; }
    void ShowNavigator(BOOL bShow) override { m_bNavigatorVisible = bShow; }
    void UpdateViewRect() override { ++m_nViewRectUpdates; }
    void InvalidateNavigator() override { ++m_nNavigatorInvalidations; }

    // The main frame starts with both optional panes hidden.
    BOOL m_bRowFlagHidden = TRUE;
    BOOL m_bLabourHidden = TRUE;
    BOOL m_bNavigatorVisible = FALSE;
    BOOL m_bNoContextMenu = FALSE;
    int m_nViewRectUpdates = 0;
    int m_nNavigatorInvalidations = 0;
    std::vector<CString> m_panes;
    // Every pane write in order: (pane, text).
    std::vector<std::pair<int, CString>> m_paneWrites;

private:
    IMainFrameServices* m_pPrevious;
};
