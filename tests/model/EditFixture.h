#pragma once
// A main project with a document for the editing tests: works entered
// through the project's own add operation (the editing builder), scripted
// message boxes, and the checks every edit must pass (both relation mirrors,
// the arrow network, the saved bytes).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/ChildProject.h"
#include "tests/model/ControllerFixture.h"
#include "tests/support/EditingBuilder.h"
#include "tests/support/ScriptedMessageBox.h"

namespace edittest {

inline std::string Text(const CString& text)
{
    return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

inline std::string LagText(const COleDateTimeSpan& lag)
{
    return std::to_string(static_cast<int>(lag.m_span * 24.0 + (lag.m_span < 0 ? -0.5 : 0.5)));
}

class EditFixture : public controllertest::ControllerFixture {
protected:
    // Every work's successor entries against the successors' predecessor
    // entries, as two sorted lists of "pred>succ type lag-in-hours"; empty
    // when they agree, else the first entry held on one side only.
    std::string MirrorMismatch() const
    {
        std::vector<std::string> forward;
        std::vector<std::string> backward;
        POSITION pos = project.m_mapWorks.GetStartPosition();
        while (pos != nullptr) {
            CString code;
            CWork* work = nullptr;
            project.m_mapWorks.GetNextAssoc(pos, code, work);
            for (INT_PTR i = 0; i < work->m_arrSuccessors.GetSize(); ++i) {
                const CPosRelat* r = work->m_arrSuccessors.GetAt(i);
                if (r->m_pWork == nullptr || r->m_pWork != project.FindWork(r->m_strWorkCode))
                    return "successor entry not pointing at its work: " + Text(code) + ">" + Text(r->m_strWorkCode);
                forward.push_back(Text(code) + ">" + Text(r->m_strWorkCode) + " " + std::to_string(r->m_nType) + " " +
                                  LagText(r->m_spanLag));
            }
            for (INT_PTR i = 0; i < work->m_arrPredecessors.GetSize(); ++i) {
                const CPreRelat* r = work->m_arrPredecessors.GetAt(i);
                if (r->m_pWork == nullptr || r->m_pWork != project.FindWork(r->m_strWorkCode))
                    return "predecessor entry not pointing at its work: " + Text(r->m_strWorkCode) + ">" + Text(code);
                backward.push_back(Text(r->m_strWorkCode) + ">" + Text(code) + " " + std::to_string(r->m_nType) + " " +
                                   LagText(r->m_spanLag));
            }
        }
        std::sort(forward.begin(), forward.end());
        std::sort(backward.begin(), backward.end());
        if (forward == backward)
            return {};
        std::vector<std::string> onlyOne;
        std::set_symmetric_difference(forward.begin(), forward.end(), backward.begin(), backward.end(),
                                      std::back_inserter(onlyOne));
        return "held on one side only: " + (onlyOne.empty() ? std::string("(duplicate)") : onlyOne.front());
    }

    // The relations of the project as sorted "pred>succ type lag-in-hours".
    std::vector<std::string> Relations() const
    {
        std::vector<std::string> all;
        POSITION pos = project.m_mapWorks.GetStartPosition();
        while (pos != nullptr) {
            CString code;
            CWork* work = nullptr;
            project.m_mapWorks.GetNextAssoc(pos, code, work);
            for (INT_PTR i = 0; i < work->m_arrSuccessors.GetSize(); ++i) {
                const CPosRelat* r = work->m_arrSuccessors.GetAt(i);
                all.push_back(Text(code) + ">" + Text(r->m_strWorkCode) + " " + std::to_string(r->m_nType) + " " +
                              LagText(r->m_spanLag));
            }
        }
        std::sort(all.begin(), all.end());
        return all;
    }

    // Mirrors and network after an edit, with the step's name in failures.
    void ExpectSound(const std::string& step) const
    {
        EXPECT_EQ(MirrorMismatch(), "") << step;
        EXPECT_EQ(driver.CheckInvariants(), "") << step;
    }

    INT_PTR UndoCount() const { return project.m_arrUndo.GetSize(); }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const CString& text : box.GetTexts())
            texts.push_back(Text(text));
        return texts;
    }

    // A sub-project work (with an empty network of its own) entered like any
    // other work, before anything relates to it.
    CChildProject& AddSubProjectWork(const char* code, double days)
    {
        return MakeSubProjectWork(project, document, *builder.Add(code, days));
    }

    // Puts a sub-project work in place of a plain one that nothing relates
    // to yet; the outline is rebuilt so that it shows the new work.
    static CChildProject& MakeSubProjectWork(CVelkoryject& main, IDocumentEvents& events, CWork& plain)
    {
        auto* child = new CChildProject;
        static_cast<CWork&>(*child) = plain;
        child->SetRootProject(&main);
        child->SetDocument(&events);
        main.AddWorkToMap(child); // replaces and deletes the plain work
        main.BuildWorkOrder();
        main.GetGantViewDoc().Rebuild();
        return *child;
    }

    COleDateTime EarlyStart(const char* code) { return W(code).m_time.m_dtEarlyStart; }

    ScriptedMessageBox box;
    EditingBuilder builder{project};
};

} // namespace edittest
