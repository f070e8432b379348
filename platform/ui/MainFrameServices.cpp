/*
 * Keeps one process-wide, unowned pointer to the main frame's services, and implements the stub
 * that records pane texts. Stubs nest: each remembers what it replaced and restores it on
 * destruction.
 */
#include "platform/ui/MainFrameServices.h"

namespace {

IMainFrameServices*& Installed()
{
    static IMainFrameServices* services = nullptr;
    return services;
}

} // namespace

IMainFrameServices* SetMainFrameServices(IMainFrameServices* pServices)
{
    IMainFrameServices* old = Installed();
    Installed() = pServices;
    return old;
}

IMainFrameServices* GetMainFrameServices() { return Installed(); }

CMainFrameServicesStub::CMainFrameServicesStub() : m_pPrevious(SetMainFrameServices(this)) {}

CMainFrameServicesStub::~CMainFrameServicesStub()
{
    // Restores only while this stub is still the installed one, so services installed later are
    // not displaced.
    if (GetMainFrameServices() == this)
        SetMainFrameServices(m_pPrevious);
}

void CMainFrameServicesStub::SetPaneText(int nPane, const CString& text)
{
    if (nPane < 0)
        return;
    // Panes appear on demand: writing pane 3 into an empty list makes four entries, with 0 to 2
    // empty.
    if (static_cast<std::size_t>(nPane) >= m_panes.size())
        m_panes.resize(static_cast<std::size_t>(nPane) + 1);
    m_panes[static_cast<std::size_t>(nPane)] = text;
    m_paneWrites.emplace_back(nPane, text);
}

CString CMainFrameServicesStub::GetPaneText(int nPane) const
{
    if (nPane < 0 || static_cast<std::size_t>(nPane) >= m_panes.size())
        return CString();
    return m_panes[static_cast<std::size_t>(nPane)];
}
