#pragma once
// A printer for tests: every page is an image of the printable area, with
// the resolution, paper size and printable offset the test chooses.

#include <memory>
#include <string>

#include "platform/ui/PrintDevice.h"

struct FakePrinterSetup {
    int dpiX = 60;
    int dpiY = 60;
    // Paper and printable area in printer pixels; a printable size of 0
    // takes the paper less the offset on both sides.
    int paperWidth = 496;  // A4 at 60 dots per inch
    int paperHeight = 702;
    int offsetX = 15;
    int offsetY = 15;
    int printableWidth = 0;
    int printableHeight = 0;
};

class CFakePrinter : public CPrintDevice {
public:
    explicit CFakePrinter(const FakePrinterSetup& setup = FakePrinterSetup());
    ~CFakePrinter() override;

    CString GetName() const override;

    // What the last job produced.
    int GetPageCount() const;
    // 0xFFFFFFFF outside the page.
    COLORREF GetPagePixel(int page, int x, int y) const;
    // Pixels of a page that are not white.
    int CountInkPixels(int page) const;
    BOOL SavePage(int page, const char* lpszPathUtf8) const;
    const std::string& GetJobTitle() const;  // UTF-8
    const std::string& GetOutputPath() const; // UTF-8, empty unless printing to a file
    bool IsJobFinished() const;
    bool WasAborted() const;

    struct Job; // what one print job produced

protected:
    std::shared_ptr<PrintSurface> CreateSurface() override;
    void GetCaps(DeviceCapsData& caps) const override;

private:
    FakePrinterSetup m_setup;
    // Shared with the contexts made for the printer, which may outlive it.
    std::shared_ptr<std::shared_ptr<Job>> m_job;
};
