/*
 * Creates printer contexts that paint through Qt. A device keeps a configured QPrinter as a
 * template, answers the caps from it, and gives each new context a surface with a QPrinter of its
 * own, so jobs do not share printer state. On a surface the calls run StartDoc, then StartPage and
 * EndPage per page, then EndDoc or AbortDoc, with one painter active throughout. The default
 * device is held in one static slot that is filled on first request.
 */
#include "platform/ui/PrintDevice.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/core/TextCodec.h"
#include "platform/ui/DcPrivate.h"
#include "platform/ui/PrintDevicePrivate.h"

CPrintDevice::~CPrintDevice() = default;

HDC CPrintDevice::CreatePrinterDC()
{
    DeviceCapsData caps;
    GetCaps(caps);
    HDC dc = CreateSurfaceDC(CreateSurface(), caps);
    dc->printer = true;
    return dc;
}

namespace {

// A print job on a Qt printer: one painter from StartDoc to EndDoc.
class QtPrintSurface : public PrintSurface {
public:
    QtPrintSurface(std::shared_ptr<QPrinter> printer, bool pdfFallback)
        : m_printer(std::move(printer)), m_pdfFallback(pdfFallback)
    {
    }
    ~QtPrintSurface() override
    {
        // A surface destroyed in mid-job gives the job up, which also removes its output file.
        if (m_painter.isActive())
            AbortDoc();
    }

    // Gives the painter just between StartPage and EndPage; at other times callers get null.
    QPainter* ActivePainter() override { return m_pageOpen && m_painter.isActive() ? &m_painter : nullptr; }
    QSize Size() const override
    {
        return m_printer->pageLayout().paintRectPixels(m_printer->resolution()).size();
    }

    bool StartDoc(const std::string& title, const std::string& output) override
    {
        m_printer->setDocName(QString::fromStdString(title));
        // An explicit output name turns the job into a PDF file, even on a native printer.
        if (!output.empty()) {
            m_printer->setOutputFormat(QPrinter::PdfFormat);
            m_printer->setOutputFileName(QString::fromStdString(output));
        } else if (m_pdfFallback) {
            QString name = QString::fromStdString(title);
            // A slash would be read as a folder separator: the title A/B gives A_B.pdf, an empty
            // title document.pdf.
            name.replace('/', '_');
            if (name.isEmpty())
                name = QStringLiteral("document");
            m_printer->setOutputFileName(name + QStringLiteral(".pdf"));
        }
        m_pages = 0;
        return m_painter.begin(m_printer.get());
    }
    bool StartPage() override
    {
        if (!m_painter.isActive())
            return false;
        // Beginning the painter already opens the first page, so newPage is called from the second
        // page on; calling it for the first would leave a blank sheet.
        if (m_pages > 0 && !m_printer->newPage())
            return false;
        ++m_pages;
        m_pageOpen = true;
        return true;
    }
    bool EndPage() override
    {
        // Closes the page to painting without ending it on the printer; the next newPage or the
        // painter's end does that.
        m_pageOpen = false;
        return m_painter.isActive();
    }
    bool EndDoc() override
    {
        m_pageOpen = false;
        return m_painter.end();
    }
    void AbortDoc() override
    {
        m_pageOpen = false;
        const QString file = m_printer->outputFileName();
        // Aborting comes before ending the painter, as end() is what normally completes a job.
        m_printer->abort();
        if (m_painter.isActive())
            m_painter.end();
        // A file job that was given up leaves no half-written file behind.
        if (!file.isEmpty())
            QFile::remove(file);
    }

private:
    std::shared_ptr<QPrinter> m_printer;
    bool m_pdfFallback;
    QPainter m_painter;
    int m_pages = 0;
    bool m_pageOpen = false;
};

// Derives the caps from the full sheet and its paintable part, both in pixels at the printer's
// resolution. A sheet 5000 pixels wide with margins of 100 on both sides gives physWidth 5000,
// horzRes 4800 and offsetX 100.
void CapsOfPrinter(const QPrinter& printer, DeviceCapsData& caps)
{
    const int res = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    const QRect full = layout.fullRectPixels(res);
    const QRect paint = layout.paintRectPixels(res);
    caps.technology = DT_RASPRINTER;
    caps.dpiX = res;
    caps.dpiY = res;
    caps.horzRes = paint.width();
    caps.vertRes = paint.height();
    caps.physWidth = full.width();
    caps.physHeight = full.height();
    caps.offsetX = paint.left() - full.left();
    caps.offsetY = paint.top() - full.top();
    caps.bitsPixel = 24;
}

class QtPrintDevice : public CPrintDevice {
public:
    QtPrintDevice(std::unique_ptr<QPrinter> printer, bool pdfFallback)
        : m_template(std::move(printer)), m_pdfFallback(pdfFallback)
    {
    }
    CString GetName() const override
    {
        if (m_pdfFallback)
            return CString("PDF");
        return GbkFromUtf8(m_template->printerName().toStdString());
    }

protected:
    std::shared_ptr<PrintSurface> CreateSurface() override
    {
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        if (m_pdfFallback) {
            ConfigurePdf(*printer);
        } else {
            printer->setOutputFormat(m_template->outputFormat());
            // Naming a valid printer switches a QPrinter to native output, so a PDF template must
            // skip this.
            if (m_template->outputFormat() == QPrinter::NativeFormat)
                printer->setPrinterName(m_template->printerName());
            printer->setResolution(m_template->resolution());
            printer->setPageLayout(m_template->pageLayout());
            printer->setFullPage(m_template->fullPage());
            printer->setOutputFileName(m_template->outputFileName());
        }
        return std::make_shared<QtPrintSurface>(printer, m_pdfFallback);
    }
    void GetCaps(DeviceCapsData& caps) const override { CapsOfPrinter(*m_template, caps); }

public:
    static void ConfigurePdf(QPrinter& printer)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        printer.setFullPage(true);
    }

private:
    std::unique_ptr<QPrinter> m_template;
    bool m_pdfFallback;
};

std::shared_ptr<CPrintDevice>& DefaultSlot()
{
    static std::shared_ptr<CPrintDevice> device;
    return device;
}

} // namespace

std::shared_ptr<CPrintDevice> CreatePdfPrintDevice()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QtPrintDevice::ConfigurePdf(*printer);
    return std::make_shared<QtPrintDevice>(std::move(printer), true);
}

std::shared_ptr<CPrintDevice> CreateSystemPrintDevice(const CString& name)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(Utf8FromGbk(name)));
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    return std::make_shared<QtPrintDevice>(std::move(printer), false);
}

// QPrinter cannot be copied, so the settings are carried over one by one and the configured
// printer may go away after the call. The false flag keeps its output file name when StartDoc gets
// none, instead of building one from the title.
std::shared_ptr<CPrintDevice> CreatePrintDeviceFrom(const QPrinter& configured)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(configured.outputFormat());
    if (configured.outputFormat() == QPrinter::NativeFormat)
        printer->setPrinterName(configured.printerName());
    printer->setResolution(configured.resolution());
    printer->setPageLayout(configured.pageLayout());
    printer->setFullPage(configured.fullPage());
    printer->setOutputFileName(configured.outputFileName());
    return std::make_shared<QtPrintDevice>(std::move(printer), false);
}

std::shared_ptr<CPrintDevice> GetDefaultPrintDevice()
{
    std::shared_ptr<CPrintDevice>& slot = DefaultSlot();
    // The lookup runs once and its result stays until SetDefaultPrintDevice replaces it; setting
    // null makes the next call look again.
    if (!slot) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull()) {
            auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
            slot = std::make_shared<QtPrintDevice>(std::move(printer), false);
        } else {
            slot = CreatePdfPrintDevice();
        }
    }
    return slot;
}

void SetDefaultPrintDevice(std::shared_ptr<CPrintDevice> device) { DefaultSlot() = std::move(device); }
