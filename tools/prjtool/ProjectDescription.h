#pragma once
// The plain-text description prjtool builds projects from. One item per
// line, '#' starts a comment, values with spaces in double quotes; the file
// is UTF-8 and its texts come out as GBK:
//   project start=2024-03-04 unit=day|hour name=...
//   calendar CODE name=... rest=sat,sun
//   work CODE dur=N [name=...] [cal=CODE] [type=0|1|2]
//   rel PRED SUCC [type=FS|FF|SF|SS] [lag=N]

#include <string>
#include <vector>

#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"

struct ProjectLine {
    int line = 0;
    CString name;
    COleDateTime start;
    int timeUnit = 1; // 1 day, 0 hour
};

struct CalendarLine {
    int line = 0;
    CString code;
    CString name;
    bool hasName = false;
    bool restDays[7] = {}; // Sunday first
};

struct WorkLine {
    int line = 0;
    CString code;
    double duration = 0;
    CString name;
    CString calendar = "1";
    int type = 0;
};

struct RelationLine {
    int line = 0;
    CString predecessor;
    CString successor;
    int type = 0; // FS, FF, SF, SS
    double lag = 0;
};

struct ProjectDescription {
    ProjectLine project;
    bool hasProject = false;
    std::vector<CalendarLine> calendars;
    std::vector<WorkLine> works;
    std::vector<RelationLine> relations;
};

// Reads a description. On a malformed line returns false with a message
// naming the line ("line 7: ...") in error.
bool ParseProjectDescription(const std::string& text, ProjectDescription& description, std::string& error);
