#pragma once
// A context for tests of drawing code: it logs every call that draws, changes
// the context's state, measures text or asks about visibility or the device,
// with its arguments, one line per call ("LineTo(5,0)", "SelectObject(Pen(0,1,RGB(0,0,0)))",
// "TextOut(10,20,\"...\")" with the text in GBK), and answers text
// measurements from metrics the test sets, so layouts do not depend on the
// installed fonts. Calls that other calls make internally are not logged,
// nor plain getters of the state (GetBkColor, GetMapMode, ...). It draws
// nothing; state, mapping and clipping behave as on any context.

#include <string>
#include <vector>

#include "platform/ui/DeviceContext.h"

class CRecordingDC : public CDC {
public:
    // A surface of the given size in device pixels, screen resolution.
    explicit CRecordingDC(int cx = 4000, int cy = 4000);
    ~CRecordingDC() override;

    // Widths of one-byte and two-byte characters, line height and ascent,
    // all in device pixels.
    void SetTextMetricsForTest(int cxSingleByte, int cxDoubleByte, int cyLine, int ascent);
    // Acts as a printer of that resolution and printable size.
    void SetPrinter(int dpiX, int dpiY, int horzRes, int vertRes);

    const std::vector<std::string>& GetCalls() const { return m_calls; }
    // The calls whose text starts with prefix (e.g. "LineTo(").
    std::vector<std::string> FindCalls(const std::string& prefix) const;
    void ClearCalls() { m_calls.clear(); }

private:
    std::vector<std::string> m_calls;
};
