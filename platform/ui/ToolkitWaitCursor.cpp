/*
 * Counts nested waits in one shared object, so that only the outermost Begin and End push and pop
 * the toolkit's override cursor.
 */
#include "platform/ui/ToolkitWaitCursor.h"

#include <QApplication>

#include "platform/ui/GuiApplication.h"

namespace {

class WaitCursor : public IWaitCursor {
public:
    void Begin() override
    {
        EnsureGuiApplication();
        if (m_depth++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    void End() override
    {
        // An End without a Begin does nothing, and the depth never goes below zero.
        if (m_depth > 0 && --m_depth == 0)
            QApplication::restoreOverrideCursor();
    }
    void Restore() override
    {
        // This replaces the cursor without pushing another, so the single restore in End still
        // balances.
        if (m_depth > 0)
            QApplication::changeOverrideCursor(Qt::WaitCursor);
    }

private:
    int m_depth = 0;
};

} // namespace

IWaitCursor* ToolkitWaitCursor()
{
    static WaitCursor cursor;
    return &cursor;
}

void InstallToolkitWaitCursor() { SetWaitCursor(ToolkitWaitCursor()); }
