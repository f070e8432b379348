/*
 * Records each message box before answering it, so a box shown with no queued answer is still
 * listed.
 */
#include "tests/support/ScriptedMessageBox.h"

ScriptedMessageBox::ScriptedMessageBox() : m_previous(SetMessageBox(this)) {}

ScriptedMessageBox::~ScriptedMessageBox()
{
    SetMessageBox(m_previous);
}

int ScriptedMessageBox::Show(const CString& text, const CString& caption, UINT type, UINT helpId)
{
    m_shown.push_back(Shown{text, caption, type, helpId});
    if (m_answers.empty())
        return DefaultMessageBoxAnswer(type);
    // Queued answers are returned as they are, without a check that the buttons in type offer
    // them.
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::vector<CString> ScriptedMessageBox::GetTexts() const
{
    std::vector<CString> texts;
    for (const Shown& s : m_shown)
        texts.push_back(s.text);
    return texts;
}
