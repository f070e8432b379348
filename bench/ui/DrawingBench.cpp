// Text and thin lines through a device context onto a 1920 x 1080 bitmap,
// each beside the same drawing with a plain QPainter on a QImage of that
// size, measured in the same run. Goals: 50 000 TextOut within 1.5 times
// QPainter::drawText, 50 000 TextOut wholly outside the clip under 15 ms,
// 50 000 one-pixel lines within 1.5 times QPainter::drawLine.

#include <benchmark/benchmark.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "bench/ui/OffscreenApplication.h"
#include "platform/core/TextCodec.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/FontMapping.h"
#include "platform/ui/Gdi.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kCalls = 50000;

// Labels as the diagrams draw them: work codes, names and dates.
const std::vector<CString>& Labels()
{
    // Built once, on the first call, and shared by reference afterwards; the benchmarks fetch it
    // before their timed loops. Each i adds two entries, 128 in all: i = 7 gives 主体结构H07 and then
    // 2007-03-15, while an even i gives a name and then 12d.
    static const std::vector<CString> labels = [] {
        std::vector<CString> out;
        const char* names[] = {"基础工程", "主体结构", "屋面防水", "装饰装修", "给排水安装", "电气安装"};
        for (int i = 0; i < 64; ++i) {
            CString s;
            s.Format("%s%c%02d", names[i % 6], 'A' + i % 26, i);
            out.push_back(s);
            out.push_back(i % 2 ? CString("2007-03-15") : CString("12d"));
        }
        return out;
    }();
    return labels;
}

// Scatters the labels without random numbers, keeping each origin at least 80 pixels from the
// right edge and 14 from the bottom: i = 20 gives 1940 % 1840 = 100 and 620 % 1066 = 620.
QPoint TextPlace(int i) { return QPoint((i * 97) % (kWidth - 80), (i * 31) % (kHeight - 14)); }

struct Line {
    QPoint a, b;
};

const std::vector<Line>& Lines()
{
    // One shared list from a fixed seed, so the device context and QPainter benchmarks draw the
    // same lines.
    static const std::vector<Line> lines = [] {
        std::vector<Line> out;
        unsigned seed = 12345;
        auto next = [&](int n) {
            seed = seed * 1103515245u + 12345u;
            // The low bits of this kind of generator repeat with short periods, so the lowest
            // eight are dropped before the remainder is taken.
            return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
        };
        for (int i = 0; i < kCalls; ++i) {
            const QPoint a(next(kWidth), next(kHeight));
            // Mostly horizontal and vertical, as grids and arrows are.
            QPoint b = a;
            // Case 0 moves the end by -150 to 149 pixels along x, case 1 along y, and the other
            // two indexes of each four by -100 to 99 on both axes. The end may fall outside the
            // bitmap.
            switch (i % 4) {
            case 0: b.rx() += next(300) - 150; break;
            case 1: b.ry() += next(300) - 150; break;
            default: b += QPoint(next(200) - 100, next(200) - 100); break;
            }
            out.push_back({a, b});
        }
        return out;
    }();
    return lines;
}

LOGFONT LabelFont()
{
    LOGFONT lf{};
    // A negative height asks for the character height without internal leading, the counterpart of
    // setPixelSize(12) on the QPainter side.
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    std::strcpy(lf.lfFaceName, "宋体");
    return lf;
}

QFont QtLabelFont()
{
    QStringList families;
    // Starts from LabelFont's face name, so a change of face there reaches both sides of the
    // comparison; the pixel size below has to be changed by hand.
    for (const std::string& f : FontFamiliesForFace(CString(LabelFont().lfFaceName)))
        families << QString::fromStdString(f);
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(12);
    font.setKerning(false);
    return font;
}

// A memory context over a 1920 x 1080 bitmap with the label font.
struct BitmapContext {
    CDC dc;
    CBitmap bitmap;
    CFont font;
    CBitmap* oldBitmap = nullptr;
    CFont* oldFont = nullptr;

    BitmapContext()
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(nullptr, kWidth, kHeight);
        oldBitmap = dc.SelectObject(&bitmap);
        const LOGFONT lf = LabelFont();
        font.CreateFontIndirect(&lf);
        oldFont = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
    }
    // Font and bitmap are destroyed before dc, in reverse order of declaration, so they must be
    // deselected first.
    ~BitmapContext()
    {
        dc.SelectObject(oldFont);
        dc.SelectObject(oldBitmap);
    }
};

void BM_TextOut(benchmark::State& state)
{
    EnsureOffscreenApplication();
    BitmapContext c;
    const std::vector<CString>& labels = Labels();
    // Text accumulates on the bitmap: it is filled white once in the constructor and not between
    // iterations.
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) {
            const QPoint p = TextPlace(i);
            c.dc.TextOut(p.x(), p.y(), labels[static_cast<std::size_t>(i) % labels.size()]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_TextOut)->Unit(benchmark::kMillisecond);

void BM_QPainterDrawText(benchmark::State& state)
{
    EnsureOffscreenApplication();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::vector<QString> labels;
    for (const CString& s : Labels())
        labels.push_back(QString::fromStdString(Utf8FromGbk(s)));
    const QFont font = QtLabelFont();
    // drawText places the baseline at the given y, while TextOut by default takes the top of the
    // text, hence the ascent added below.
    const int ascent = QFontMetrics(font).ascent();
    for (auto _ : state) {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        for (int i = 0; i < kCalls; ++i) {
            const QPoint at = TextPlace(i);
            p.drawText(QPoint(at.x(), at.y() + ascent), labels[static_cast<std::size_t>(i) % labels.size()]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_QPainterDrawText)->Unit(benchmark::kMillisecond);

// A partial repaint: the labels of the whole drawing, none inside the clip.
void BM_TextOutWhollyClipped(benchmark::State& state)
{
    EnsureOffscreenApplication();
    BitmapContext c;
    c.dc.IntersectClipRect(0, 0, 200, 100);
    const std::vector<CString>& labels = Labels();
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) {
            const QPoint p = TextPlace(i);
            // The clip excludes its right and bottom edges, so (200, 100), reached at i = 0, is
            // already outside. The remainders keep x at most 1839 and y at most 1065, the same
            // limits as TextPlace.
            c.dc.TextOut(200 + p.x() % (kWidth - 280), 100 + p.y() % (kHeight - 114),
                         labels[static_cast<std::size_t>(i) % labels.size()]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_TextOutWhollyClipped)->Unit(benchmark::kMillisecond);

void BM_LineTo(benchmark::State& state)
{
    EnsureOffscreenApplication();
    BitmapContext c;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = c.dc.SelectObject(&pen);
    const std::vector<Line>& lines = Lines();
    for (auto _ : state) {
        for (const Line& l : lines) {
            c.dc.MoveTo(l.a.x(), l.a.y());
            c.dc.LineTo(l.b.x(), l.b.y());
        }
    }
    // The pen is destroyed before c, so it has to leave the context here.
    c.dc.SelectObject(old);
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_LineTo)->Unit(benchmark::kMillisecond);

void BM_QPainterDrawLine(benchmark::State& state)
{
    EnsureOffscreenApplication();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const std::vector<Line>& lines = Lines();
    for (auto _ : state) {
        QPainter p(&image);
        // Same width and colour as the CPen in BM_LineTo.
        p.setPen(QPen(Qt::black, 1));
        for (const Line& l : lines)
            p.drawLine(l.a, l.b);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_QPainterDrawLine)->Unit(benchmark::kMillisecond);

} // namespace
