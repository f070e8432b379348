/*
 * Passes a dialog request to whichever IModalDialogs is installed. CModalDialogRegistry is one
 * such implementation, finding a handler by id and running it on the caller's arguments, whose
 * result it returns unchanged.
 */
#include "platform/core/ModalDialogs.h"

#include <utility>

#include "platform/core/MessageBox.h"

namespace {
IModalDialogs* g_dialogs = nullptr;
}

IModalDialogs* SetModalDialogs(IModalDialogs* pDialogs)
{
    IModalDialogs* previous = g_dialogs;
    g_dialogs = pDialogs;
    return previous;
}

IModalDialogs* GetModalDialogs()
{
    return g_dialogs;
}

INT_PTR RunModalDialog(UINT nIDTemplate, CDialogArgs& args)
{
    if (!g_dialogs)
        return IDCANCEL;
    return g_dialogs->RunModal(nIDTemplate, args);
}

void CModalDialogRegistry::Register(UINT nIDTemplate, Handler handler)
{
    // Calling an empty std::function would throw, so registering one removes the id instead.
    if (handler)
        m_handlers[nIDTemplate] = std::move(handler);
    else
        m_handlers.erase(nIDTemplate);
}

void CModalDialogRegistry::Unregister(UINT nIDTemplate)
{
    m_handlers.erase(nIDTemplate);
}

bool CModalDialogRegistry::IsRegistered(UINT nIDTemplate) const
{
    return m_handlers.count(nIDTemplate) != 0;
}

INT_PTR CModalDialogRegistry::RunModal(UINT nIDTemplate, CDialogArgs& args)
{
    // Using find rather than operator[] keeps an unknown id from gaining an empty entry, which
    // IsRegistered would then report.
    const auto it = m_handlers.find(nIDTemplate);
    if (it == m_handlers.end())
        return IDCANCEL;
    // A copy, so a handler may re-register its own id while it runs.
    const Handler handler = it->second;
    return handler(args);
}
