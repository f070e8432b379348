#pragma once
// A trace of the steps the main project runs when it recalculates, so that
// tests can check their order. Nothing is traced unless a tracer is
// installed.

class IProjectTrace {
public:
    virtual ~IProjectTrace() = default;
    virtual void Step(const char* pszStep) = 0;
};

// Installs a tracer (not owned) and returns the one it replaces; null removes it.
IProjectTrace* SetProjectTrace(IProjectTrace* pTrace);
void TraceProjectStep(const char* pszStep);
