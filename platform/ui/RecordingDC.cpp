/*
 * Backs a device context with a surface that has a size but no output, and answers success to the
 * print steps, so drawing code runs as usual. The constructor hooks the object's call list and a
 * set of text metrics into the context; SetPrinter later rewrites that same context's
 * capabilities, and FindCalls filters the lines the list has gathered.
 */
#include "platform/ui/RecordingDC.h"

#include "platform/ui/DcPrivate.h"

namespace {

// Accepts print jobs and keeps no pixels.
class RecordingSurface : public PrintSurface {
public:
    explicit RecordingSurface(QSize size) : m_size(size) {}
    QSize Size() const override { return m_size; }
    bool StartDoc(const std::string&, const std::string&) override { return true; }
    bool StartPage() override { return true; }
    bool EndPage() override { return true; }
    bool EndDoc() override { return true; }
    void AbortDoc() override {}

    QSize m_size;
};

} // namespace

CRecordingDC::CRecordingDC(int cx, int cy)
{
    DeviceCapsData caps = ScreenCaps();
    HDC dc = CreateSurfaceDC(std::make_shared<RecordingSurface>(QSize(cx, cy)), caps);
    dc->log = &m_calls;
    dc->injectedMetrics = InjectedTextMetrics{};
    Attach(dc);
}

CRecordingDC::~CRecordingDC() = default;

void CRecordingDC::SetTextMetricsForTest(int cxSingleByte, int cxDoubleByte, int cyLine, int ascent)
{
    m_hDC->injectedMetrics = InjectedTextMetrics{cxSingleByte, cxDoubleByte, cyLine, ascent};
}

void CRecordingDC::SetPrinter(int dpiX, int dpiY, int horzRes, int vertRes)
{
    // A reference, so the edits land in the context itself. Physical and printable size are set
    // equal, which leaves no page margin.
    DeviceCapsData& caps = m_hDC->caps;
    caps.technology = DT_RASPRINTER;
    caps.dpiX = dpiX;
    caps.dpiY = dpiY;
    caps.horzRes = horzRes;
    caps.vertRes = vertRes;
    caps.physWidth = horzRes;
    caps.physHeight = vertRes;
    // The cast relies on the constructor having attached a RecordingSurface. Without this line
    // Size() would still report the old extent.
    static_cast<RecordingSurface*>(m_hDC->surface.get())->m_size = QSize(horzRes, vertRes);
    m_hDC->printer = true;
    m_bPrinting = TRUE;
}

std::vector<std::string> CRecordingDC::FindCalls(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const std::string& call : m_calls)
        if (call.compare(0, prefix.size(), prefix) == 0)
            out.push_back(call);
    return out;
}
