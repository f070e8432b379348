// The bar chart on a real screen: the small grouped project of
// tests/charts/SmallGroupedChart.h shown below its time-scale ruler as the
// chart tests host it. Run under a virtual X server
// it saves what the screen shows; with --check it tells whether a saved
// picture shows the chart.
//
//   velkory_gant_screen OUT.png        (on an X server)
//   velkory_gant_screen --check OUT.png

#include <algorithm>

#include "tests/charts/SmallGroupedChart.h"
#include "tests/screen/ScreenPicture.h"

namespace {

// The plan lines, the summary bars and the critical bars.
const QColor kRed(255, 0, 0);
const QColor kSummary(128, 128, 0);

bool ShowsTheChart(const QImage& image, bool bReport);

int Show(const char* out)
{
    charttest::SmallGroupedChart f;
    if (!f.Enter()) {
        std::fprintf(stderr, "the project refused an edit\n");
        return 1;
    }
    f.ShowChart();
    f.host.SetWindowText("横道图");
    return screenpicture::SaveScreen(f.host, out, [](const QImage& image) { return ShowsTheChart(image, false); });
}

// The picture is not blank: the plan lines down the chart, the summary
// bars, and the colours of bars, markers, grid and labels.
bool ShowsTheChart(const QImage& image, bool bReport)
{
    const std::map<QRgb, int> counts = screenpicture::CountColours(image);
    const auto count = [&](QColor c) { return screenpicture::CountOf(counts, c); };
    const int area = std::max(1, image.width() * image.height());
    const bool ok = counts.size() >= 16 && count(QColor(Qt::white)) > area / 10 && count(kRed) >= 400 &&
                    count(kSummary) >= 300;
    if (bReport)
        std::printf("%dx%d, %zu colours, white %d, red %d, summary %d\n", image.width(), image.height(),
                    counts.size(), count(QColor(Qt::white)), count(kRed), count(kSummary));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    return screenpicture::Main(argc, argv, Show, ShowsTheChart);
}
