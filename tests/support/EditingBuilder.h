#pragma once
// Builds projects for tests through the operations a user's edits run: each
// work is added with the project's own add operation, and a scripted work
// dialog enters what the test says (code, name, duration, relations), so a
// fixture goes through the loop refusal, the network regeneration, the row
// placement, the recalculation and the undo snapshot exactly as an edit
// does. A bulk scope takes one undo snapshot for all the works added in it.
// Header-only: the model's test program and the benchmark use it, and the
// model library comes before the support library on their link lines.

#include <string>
#include <vector>

#include "engine/UndoBatch.h"
#include "model/BaseProject.h"
#include "model/PosRelat.h"
#include "model/PreRelat.h"
#include "model/Work.h"
#include "model/WorkDialogArgs.h"
#include "tests/support/ScriptedDialogs.h"

class CVelkoryject;

class EditingBuilder {
public:
    struct Link {
        std::string code;          // the other work
        int type = relationFS;
        double lag = 0.0;          // in the project's unit
    };

    struct WorkSpec {
        std::string code;
        double duration = 10.0;    // in the project's unit
        std::string name;
        std::vector<Link> predecessors;
        std::vector<Link> successors;
    };

    // Every work added while it lives goes into the main project's tree as
    // one undo step, taken when the scope ends.
    class Bulk {
    public:
        explicit Bulk(CVelkoryject& project) : m_batch(project) {}

    private:
        CUndoBatch m_batch;
    };

    explicit EditingBuilder(CBaseProject& project) : m_project(project) {}

    // Adds an unconnected work through the project's add operation, the
    // dialog entering those values. Null when the project refused it.
    CWork* Add(const WorkSpec& entry)
    {
        ScriptedDialogs dialogs;
        dialogs.On(IDD_WORK_INFO, [this, &entry](CDialogArgs& args) -> INT_PTR {
            Enter(m_project, *static_cast<CWorkDialogArgs&>(args).m_pWork, entry);
            return IDOK;
        });
        return m_project.AddNewWork(-1);
    }

    CWork* Add(const std::string& code, double duration = 10.0, std::vector<Link> predecessors = {},
               const std::string& name = "")
    {
        WorkSpec entry;
        entry.code = code;
        entry.duration = duration;
        entry.name = name;
        entry.predecessors = std::move(predecessors);
        return Add(entry);
    }

    // What the scripted dialog writes into the work it is shown: the code,
    // the name, planned and remaining duration, and the relations (appended
    // to those the add operation gave the work). Fields the entry leaves empty
    // (code, name) or at a negative duration keep the work's own.
    static void Enter(CBaseProject& project, CWork& work, const WorkSpec& entry)
    {
        if (!entry.code.empty())
            work.m_strCode = entry.code.c_str();
        if (!entry.name.empty())
            work.m_info.m_strName = entry.name.c_str();
        if (entry.duration >= 0.0) {
            work.m_time.m_spanPlanDuration = InUnits(project, entry.duration);
            work.m_time.m_spanRemaining = work.m_time.m_spanPlanDuration;
        }
        // The relation dialogs name works by code; a code that names no work is
        // passed on for the project to refuse.
        for (const Link& link : entry.predecessors) {
            auto* relation = new CPreRelat;
            relation->m_pWork = project.FindWork(link.code.c_str());
            relation->m_strWorkCode = link.code.c_str();
            relation->m_nType = link.type;
            relation->m_spanLag = InUnits(project, link.lag);
            work.m_arrPredecessors.Add(relation);
        }
        for (const Link& link : entry.successors) {
            auto* relation = new CPosRelat;
            relation->m_pWork = project.FindWork(link.code.c_str());
            relation->m_strWorkCode = link.code.c_str();
            relation->m_nType = link.type;
            relation->m_spanLag = InUnits(project, link.lag);
            work.m_arrSuccessors.Add(relation);
        }
    }

private:
    static COleDateTimeSpan InUnits(const CBaseProject& project, double units)
    {
        return COleDateTimeSpan(project.GetTimeUnit() == 0 ? units / 24.0 : units);
    }

    CBaseProject& m_project;
};
