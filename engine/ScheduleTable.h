#pragma once
// The whole schedule of a project (forward pass, backward pass, auxiliary
// works, logic levels) run over a table of its ordered works instead of the
// works themselves.
//
// Each pass of CalculateSchedule reads a few fields of every work, and a work
// is a large object far from the next one: the passes spend their time
// waiting for memory. The table holds what the passes read, copied once in
// work order, with every relation as the place of its work in the table; the
// passes run over it, and the results are written back once. Every date is
// computed by the same rules in the same order, so the results are the
// passes' own, field for field, changed flags included.

class CBaseProject;

namespace ScheduleTable {

// Schedules the project as ForwardPass, BackwardPass, ScheduleAuxiliaryWorks
// and ComputeLogicLevels(0) would, one after the other, and stores the plan
// end and the number of levels. Returns false, having changed nothing, for a
// project the table does not hold: one with a sub-project or an auxiliary
// work in its order, or a work ordered twice.
bool Calculate(CBaseProject& project);

// Off, Calculate always returns false; tests compare both ways.
bool SetEnabled(bool bEnabled);

} // namespace ScheduleTable
