#pragma once
// The pictures of the flow parameter dialog's two layout buttons, drawn by
// the program: bitmap 292, sections stepping down one row each with one
// section's processes in turn on a row (A1 B1 / A2 B2 / A3 B3), and bitmap
// 293, each process on its own row (A1 A2 A3 / B1 B2 B3).

#include "platform/core/WinTypes.h"

constexpr UINT IDB_FLOW_BY_SECTION = 292;
constexpr UINT IDB_FLOW_BY_PROCESS = 293;

// Registers both with the picture registry, once.
void RegisterFlowLayoutPictures();
