/*
 * Forwards wait-cursor calls to one shared handler pointer and does nothing while it is null; the
 * free functions look the handler up at each call, whereas a CWaitCursor keeps the one it found
 * when constructed.
 */
#include "platform/core/WaitCursor.h"

namespace {
IWaitCursor* g_waitCursor = nullptr;
}

IWaitCursor* SetWaitCursor(IWaitCursor* pHandler)
{
    IWaitCursor* previous = g_waitCursor;
    g_waitCursor = pHandler;
    return previous;
}

IWaitCursor* GetWaitCursor()
{
    return g_waitCursor;
}

void BeginWaitCursor()
{
    if (g_waitCursor)
        g_waitCursor->Begin();
}

void EndWaitCursor()
{
    if (g_waitCursor)
        g_waitCursor->End();
}

void RestoreWaitCursor()
{
    if (g_waitCursor)
        g_waitCursor->Restore();
}

CWaitCursor::CWaitCursor() : m_handler(g_waitCursor)
{
    if (m_handler)
        m_handler->Begin();
}

CWaitCursor::~CWaitCursor()
{
    if (m_handler)
        m_handler->End();
}

void CWaitCursor::Restore()
{
    if (m_handler)
        m_handler->Restore();
}
