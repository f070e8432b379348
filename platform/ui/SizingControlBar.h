#pragma once
// A resizable docking bar on the toolkit's dock widgets. The toolkit docks,
// floats, arranges rows and drags; the bar keeps its three sizes (docked at
// the top or bottom, at the left or right, floating), its minimum of 33 x 32,
// its close button (which hides it through the frame) and the profile keys
// its sizes are saved under: section "<prefix>-SCBar-<id>", values
// "sizeHorzCX", "sizeHorzCY", "sizeVertCX", "sizeVertCY", "sizeFloatCX" and
// "sizeFloatCY".

#include "platform/ui/ControlBar.h"

class QDockWidget;

class CSizingControlBar : public CControlBar {
    DECLARE_DYNAMIC(CSizingControlBar)
public:
    CSizingControlBar();
    ~CSizingControlBar() override;

    // The frame must be a top-level frame. The bar style's alignment
    // (CBRS_TOP, CBRS_LEFT ...) chooses the side it docks to first; all
    // three sizes start as sizeDefault.
    virtual BOOL Create(LPCTSTR lpszWindowName, CWnd* pParentWnd, CSize sizeDefault, BOOL bHasGripper, UINT nID,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP);

    virtual void LoadState(LPCTSTR lpszProfileName);
    virtual void SaveState(LPCTSTR lpszProfileName);
    static void GlobalLoadState(LPCTSTR lpszProfileName);
    static void GlobalSaveState(LPCTSTR lpszProfileName);

    // Docks the bar to a side of its frame (one CBRS_ALIGN_ flag).
    void DockAt(DWORD dwAlign);
    BOOL IsFloating() const;
    BOOL IsHorzDocked() const;
    BOOL IsVertDocked() const;

    CSize GetHorzSize() const { return m_szHorz; }
    CSize GetVertSize() const { return m_szVert; }
    CSize GetFloatSize() const { return m_szFloat; }
    CSize GetMinSize() const { return m_szMin; }
    // Sets the size of the current state (raised to the minimum) and
    // applies it.
    void SetCurrentSize(CSize size);

    BOOL IsDockedByToolkit() const override { return TRUE; }
    void ShowBar(BOOL bShow) override;
    BOOL IsBarVisible() const;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;

protected:
    CSize m_szHorz{200, 200};
    CSize m_szVert{200, 200};
    CSize m_szFloat{200, 200};
    CSize m_szMin{33, 32};
    int m_cyGripper = 0;
    QDockWidget* m_pDock = nullptr;

private:
    void ApplySize();
    void StoreSize(CSize size);
};
