#pragma once
// Private to platform/ui: printers chosen in the toolkit's print dialog.

#include <QPrinter>

#include <memory>

#include "platform/ui/PrintDevice.h"

// A printer with the printer, paper and resolution of a configured QPrinter
// (as the print dialog leaves it).
std::shared_ptr<CPrintDevice> CreatePrintDeviceFrom(const QPrinter& configured);
