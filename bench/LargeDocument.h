#pragma once
// A new document of many works "1".."count" with one or two relations of
// any type to the fifty works before each and no arrow network (so that
// the works fit a file's 16-bit ids), scheduled and recalculated.

#include <memory>

class CNetPlanDoc;

std::unique_ptr<CNetPlanDoc> LargeDocument(int count);
