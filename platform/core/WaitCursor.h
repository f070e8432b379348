#pragma once
// The wait cursor of long operations. The user interface installs what
// really changes the cursor; the model only marks where waiting starts and
// ends, and a scoped CWaitCursor makes sure it ends on every way out.

class IWaitCursor {
public:
    virtual ~IWaitCursor() = default;
    virtual void Begin() = 0;
    virtual void End() = 0;
    // Shows the wait cursor again after something (a message box) replaced it.
    virtual void Restore() {}
};

// Installs a handler (not owned; it must outlive its installation) and
// returns the one it replaces. Null removes it; without one nothing happens.
IWaitCursor* SetWaitCursor(IWaitCursor* pHandler);
IWaitCursor* GetWaitCursor();

void BeginWaitCursor();
void EndWaitCursor();
void RestoreWaitCursor();

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    void Restore();

private:
    // The handler that saw Begin is the one that sees End, even if another
    // was installed meanwhile.
    IWaitCursor* m_handler;
};
