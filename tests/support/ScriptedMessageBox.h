#pragma once
// A message box that records every text and type shown and answers from a
// queue. Constructing one installs it; destroying it puts the previous one
// back. With the queue empty it gives the answer the program gets when no
// one is there to ask (see DefaultMessageBoxAnswer).

#include <deque>
#include <vector>

#include "platform/core/MessageBox.h"

class ScriptedMessageBox : public IMessageBox {
public:
    struct Shown {
        CString text;
        CString caption;
        UINT type;
        UINT helpId;
    };

    ScriptedMessageBox();
    ~ScriptedMessageBox() override;
    ScriptedMessageBox(const ScriptedMessageBox&) = delete;
    ScriptedMessageBox& operator=(const ScriptedMessageBox&) = delete;

    // Queues the answers of the next boxes, in order.
    void Answer(int answer) { m_answers.push_back(answer); }

    int Show(const CString& text, const CString& caption, UINT type, UINT helpId) override;

    const std::vector<Shown>& GetShown() const { return m_shown; }
    // The texts alone, in the order shown.
    std::vector<CString> GetTexts() const;
    // Answers queued but never asked for.
    std::size_t GetUnusedAnswerCount() const { return m_answers.size(); }

private:
    std::deque<int> m_answers;
    std::vector<Shown> m_shown;
    IMessageBox* m_previous;
};
