/*
 * Prints into memory: pages start as white images, and their pixels can be read back afterwards.
 * CreateSurface hands out a surface that shares a slot with the printer; StartDoc puts a fresh Job
 * in that slot, StartPage adds images to it, and the getters read whichever job the slot holds.
 * The surface's page and end calls count on StartDoc having come first.
 */
#include "platform/ui/FakePrinter.h"

#include <QImage>

#include <vector>

#include "platform/ui/DcPrivate.h"

struct CFakePrinter::Job {
    std::vector<QImage> pages;
    std::string title;
    std::string output;
    bool finished = false;
    bool aborted = false;
};

namespace {

class FakePrintSurface : public PrintSurface {
public:
    FakePrintSurface(QSize printable, std::shared_ptr<std::shared_ptr<CFakePrinter::Job>> slot)
        : m_size(printable), m_slot(std::move(slot))
    {
    }

    // Null between EndPage and the next StartPage. The open flag is tested first because m_job is
    // null until StartDoc.
    QImage* Image() override { return m_pageOpen && !m_job->pages.empty() ? &m_job->pages.back() : nullptr; }
    QSize Size() const override { return m_size; }

    bool StartDoc(const std::string& title, const std::string& output) override
    {
        m_job = std::make_shared<CFakePrinter::Job>();
        m_job->title = title;
        m_job->output = output;
        *m_slot = m_job;
        return true;
    }
    bool StartPage() override
    {
        // The 32-bit format matters: CountInkPixels reads the scan lines as QRgb values.
        QImage page(m_size, QImage::Format_RGB32);
        if (page.isNull())
            return false;
        page.fill(Qt::white);
        m_job->pages.push_back(std::move(page));
        m_pageOpen = true;
        return true;
    }
    bool EndPage() override
    {
        m_pageOpen = false;
        return true;
    }
    bool EndDoc() override
    {
        m_job->finished = true;
        return true;
    }
    void AbortDoc() override
    {
        m_pageOpen = false;
        m_job->aborted = true;
    }

private:
    QSize m_size;
    std::shared_ptr<std::shared_ptr<CFakePrinter::Job>> m_slot;
    std::shared_ptr<CFakePrinter::Job> m_job;
    bool m_pageOpen = false;
};

} // namespace

// The slot starts with an empty Job, so the getters work before anything was printed.
CFakePrinter::CFakePrinter(const FakePrinterSetup& setup)
    : m_setup(setup), m_job(std::make_shared<std::shared_ptr<Job>>(std::make_shared<Job>()))
{
    // With the default setup 496 - 2 * 15 gives 466 pixels; an offset that eats the whole paper
    // still leaves 1.
    if (m_setup.printableWidth <= 0)
        m_setup.printableWidth = std::max(1, m_setup.paperWidth - 2 * m_setup.offsetX);
    if (m_setup.printableHeight <= 0)
        m_setup.printableHeight = std::max(1, m_setup.paperHeight - 2 * m_setup.offsetY);
}

CFakePrinter::~CFakePrinter() = default;

CString CFakePrinter::GetName() const { return CString("Fake printer"); }

std::shared_ptr<PrintSurface> CFakePrinter::CreateSurface()
{
    return std::make_shared<FakePrintSurface>(QSize(m_setup.printableWidth, m_setup.printableHeight), m_job);
}

void CFakePrinter::GetCaps(DeviceCapsData& caps) const
{
    caps.technology = DT_RASPRINTER;
    caps.dpiX = m_setup.dpiX;
    caps.dpiY = m_setup.dpiY;
    caps.horzRes = m_setup.printableWidth;
    caps.vertRes = m_setup.printableHeight;
    caps.physWidth = m_setup.paperWidth;
    caps.physHeight = m_setup.paperHeight;
    caps.offsetX = m_setup.offsetX;
    caps.offsetY = m_setup.offsetY;
    caps.bitsPixel = 24;
}

int CFakePrinter::GetPageCount() const { return static_cast<int>((*m_job)->pages.size()); }

COLORREF CFakePrinter::GetPagePixel(int page, int x, int y) const
{
    // RGB leaves the top byte zero, so 0xFFFFFFFF cannot be mistaken for a pixel, not even a white
    // one.
    if (page < 0 || page >= GetPageCount())
        return 0xFFFFFFFF;
    const QImage& image = (*m_job)->pages[static_cast<std::size_t>(page)];
    if (!image.valid(x, y))
        return 0xFFFFFFFF;
    const QRgb c = image.pixel(x, y);
    // QRgb keeps red in a higher byte than blue and COLORREF the other way round, so the channels
    // are taken apart and put together again.
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

int CFakePrinter::CountInkPixels(int page) const
{
    if (page < 0 || page >= GetPageCount())
        return 0;
    const QImage& image = (*m_job)->pages[static_cast<std::size_t>(page)];
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // The mask drops the alpha byte; a pixel one step off pure white in one channel already
        // counts.
        for (int x = 0; x < image.width(); ++x)
            count += (line[x] & 0xFFFFFF) != 0xFFFFFF;
    }
    return count;
}

BOOL CFakePrinter::SavePage(int page, const char* lpszPathUtf8) const
{
    if (page < 0 || page >= GetPageCount() || !lpszPathUtf8)
        return FALSE;
    return (*m_job)->pages[static_cast<std::size_t>(page)].save(QString::fromUtf8(lpszPathUtf8)) ? TRUE : FALSE;
}

// The reference points into the current job, so copy the text if it is needed after the next
// StartDoc, which replaces that job.
const std::string& CFakePrinter::GetJobTitle() const { return (*m_job)->title; }
const std::string& CFakePrinter::GetOutputPath() const { return (*m_job)->output; }
bool CFakePrinter::IsJobFinished() const { return (*m_job)->finished; }
bool CFakePrinter::WasAborted() const { return (*m_job)->aborted; }
