#pragma once
// Builds a project from a parsed description into a new document: the
// project-information dialog is answered with the project line's values,
// then calendars, works and relations are entered and the whole project is
// scheduled once at the end, with one undo snapshot.

#include <string>

#include "tools/prjtool/ProjectDescription.h"

class CNetPlanDoc;

// FALSE with a message naming the line for a description the project
// refuses (unknown calendar or work, a code used twice, a loop).
bool BuildProject(CNetPlanDoc& doc, const ProjectDescription& description, std::string& error);
