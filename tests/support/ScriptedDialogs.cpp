/*
 * Plays modal dialogs from a table of scripts, installed for the object's lifetime.
 */
#include "tests/support/ScriptedDialogs.h"

#include <algorithm>

ScriptedDialogs::ScriptedDialogs() : m_previous(SetModalDialogs(this)) {}

ScriptedDialogs::~ScriptedDialogs()
{
    SetModalDialogs(m_previous);
}

INT_PTR ScriptedDialogs::RunModal(UINT nIDTemplate, CDialogArgs& args)
{
    m_run.push_back(nIDTemplate);
    const auto it = m_scripts.find(nIDTemplate);
    if (it == m_scripts.end())
        return m_defaultAnswer;
    // Copied because the script may call On for its own id, which would replace the stored
    // function while it is running.
    const Script script = it->second;
    return script(args);
}

int ScriptedDialogs::CountRuns(UINT nIDTemplate) const
{
    return static_cast<int>(std::count(m_run.begin(), m_run.end(), nIDTemplate));
}
