#pragma once
// Builds a project from a parsed description into a new document: the
// project-information dialog is answered with the project line's values,
// the calendars are entered, and then every work is added through the
// project's own add operation, its dialog answered with the work line and
// its predecessor relations, each work after its predecessors, so the file
// gets the arrow network an editing session would give it. The whole build
// is one undo step.

#include <string>

#include "tools/prjtool/ProjectDescription.h"

class CNetPlanDoc;

// FALSE with a message naming the line for a description the project
// refuses (unknown calendar or work, a code used twice, a loop).
bool BuildProject(CNetPlanDoc& doc, const ProjectDescription& description, std::string& error);
