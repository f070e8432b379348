#pragma once
// A main project as the document holds it: new-project defaults, plan start
// 2024-01-01, works entered through the network driver, scheduled and laid
// out by the project's own recalculation, with a recording document.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ProjectTrace.h"
#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/VelkoryProject.h"
#include "tests/model/RecordBytes.h"
#include "tests/support/NetworkTestDriver.h"
#include "tests/support/RecordingDocumentEvents.h"

namespace controllertest {

inline COleDateTime Day(int y, int m, int d)
{
    return COleDateTime(y, m, d, 0, 0, 0);
}

// Records the traced steps of the project while installed.
class StepRecorder : public IProjectTrace {
public:
    StepRecorder() : m_previous(SetProjectTrace(this)) {}
    ~StepRecorder() override { SetProjectTrace(m_previous); }
    StepRecorder(const StepRecorder&) = delete;
    StepRecorder& operator=(const StepRecorder&) = delete;
    void Step(const char* pszStep) override { m_steps.emplace_back(pszStep); }
    std::vector<std::string> m_steps;

private:
    IProjectTrace* m_previous;
};

class ControllerFixture : public ::testing::Test {
protected:
    ControllerFixture()
    {
        project.InitNewProject();
        project.m_planInfo.SetPlanStart(Day(2024, 1, 1));
        project.FindCalendar("1")->SetRange(Day(2024, 1, 1), COleDateTimeSpan(400.0));
        project.SetDocument(&document);
    }

    // What every edit ends with: order, schedule, relayout and a snapshot.
    void Recalculate(BOOL bPushUndo = TRUE)
    {
        project.BuildWorkOrder();
        project.CalculateSchedule();
        project.Recalculate(bPushUndo);
    }

    // A; B and C after A; D after B and C.
    void BuildDiamond()
    {
        driver.AddWork("A", 3.0);
        driver.AddWork("B", 2.0, {{"A"}});
        driver.AddWork("C", 4.0, {{"A"}});
        driver.AddWork("D", 2.0, {{"B"}, {"C"}});
        Recalculate();
    }

    CWork& W(const char* code) { return *project.FindWork(code); }

    std::vector<BYTE> Bytes() { return recordbytes::StoreRecord(project); }

    RecordingDocumentEvents document;
    CVelkoryject project;
    NetworkTestDriver driver{project};
};

} // namespace controllertest
