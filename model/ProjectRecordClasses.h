#pragma once
// Makes every record class of a project known by name before a project file
// is read (a class that only a file names would otherwise be left out of the
// program by the linker).

void RegisterProjectRecordClasses();
