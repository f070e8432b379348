#pragma once
// Printers a printer context can print on. The machine's default printer is
// its Qt default print device; when the machine has none, a PDF file printer
// (A4, 600 dots per inch) that writes "<document title>.pdf" in the current
// folder stands in, so printing and preview always work. Tests install a fake
// printer (FakePrinter.h) as the default.

#include <memory>

#include "platform/core/String.h"
#include "platform/ui/DeviceContext.h"

class PrintSurface;
struct DeviceCapsData;

class CPrintDevice {
public:
    virtual ~CPrintDevice();
    // The printer's name (GBK).
    virtual CString GetName() const = 0;
    // A new printer context: attach it to a CDC (which then prints).
    HDC CreatePrinterDC();

protected:
    virtual std::shared_ptr<PrintSurface> CreateSurface() = 0;
    virtual void GetCaps(DeviceCapsData& caps) const = 0;
};

// The printer print jobs use when nothing else was chosen.
std::shared_ptr<CPrintDevice> GetDefaultPrintDevice();
// Replaces the default printer (null returns to the machine's default).
void SetDefaultPrintDevice(std::shared_ptr<CPrintDevice> device);
// The PDF file printer: A4, 600 dots per inch, the whole sheet printable.
std::shared_ptr<CPrintDevice> CreatePdfPrintDevice();
// A printer of the machine by name (GBK); null when there is no such printer.
std::shared_ptr<CPrintDevice> CreateSystemPrintDevice(const CString& name);
