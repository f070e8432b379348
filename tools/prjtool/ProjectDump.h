#pragma once
// A canonical, line-oriented text of everything a project file stores, in
// the project's own orders, one item per line, so that two dumps can be
// compared with diff. UTF-8.

#include <string>

class CNetPlanDoc;

std::string DumpDocument(const CNetPlanDoc& doc);
