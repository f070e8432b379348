#pragma once
// Modal dialogs played by the test: each run is recorded by resource id, and
// is answered by the script given for that id (which may fill the argument
// object as the real dialog would), else by the default answer (IDCANCEL
// unless changed). Constructing one installs it; destroying it puts the
// previous dialogs back.

#include <functional>
#include <map>
#include <vector>

#include "platform/core/MessageBox.h"
#include "platform/core/ModalDialogs.h"

class ScriptedDialogs : public IModalDialogs {
public:
    using Script = std::function<INT_PTR(CDialogArgs& args)>;

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Every run of the dialog calls the script.
    void On(UINT nIDTemplate, Script script) { m_scripts[nIDTemplate] = std::move(script); }
    // Every run of the dialog ends with this answer and changes nothing.
    void On(UINT nIDTemplate, INT_PTR answer)
    {
        m_scripts[nIDTemplate] = [answer](CDialogArgs&) { return answer; };
    }
    void SetDefaultAnswer(INT_PTR answer) { m_defaultAnswer = answer; }

    INT_PTR RunModal(UINT nIDTemplate, CDialogArgs& args) override;

    // The ids of the dialogs run, in order.
    const std::vector<UINT>& GetRun() const { return m_run; }
    int CountRuns(UINT nIDTemplate) const;

private:
    std::map<UINT, Script> m_scripts;
    std::vector<UINT> m_run;
    INT_PTR m_defaultAnswer = IDCANCEL;
    IModalDialogs* m_previous;
};
