#pragma once
// Private to platform/ui: the toolkit fonts that contexts draw and measure
// with, made once per font and pixel size rather than on every call, with
// the texts measured in each. A paint that writes the same labels again
// converts and measures each label once.

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/ui/Gdi.h"

// The largest character height a context draws with, in pixels: heights
// read from files may be absurd, and no drawing needs more.
constexpr long kMaxFontPixels = 8192;

// A text in the toolkit's form with its width in a font's pixels.
struct MeasuredText {
    QString text;
    double width = 0;
};

// A font's measurements rounded to whole pixels.
struct RoundedFontMetrics {
    int ascent = 0;
    int descent = 0;
    int leading = 0;
    int aveWidth = 0;
    int maxWidth = 0;
};

class CachedFont {
public:
    CachedFont(const LOGFONT& lf, int pixelSize);
    ~CachedFont();
    CachedFont(const CachedFont&) = delete;
    CachedFont& operator=(const CachedFont&) = delete;

    const QFont& Font() const { return m_font; }
    const QFontMetricsF& Metrics() const { return m_metrics; }
    const RoundedFontMetrics& Rounded() const { return m_rounded; }
    // The text and its width, measured on first use.
    const MeasuredText& Measure(std::string_view gbk);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    QFont m_font;
    QFontMetricsF m_metrics;
    RoundedFontMetrics m_rounded;
    std::unordered_map<std::string, MeasuredText, Hash, std::equal_to<>> m_texts;
};

// The font of a LOGFONT at a pixel size (1 .. kMaxFontPixels).
std::shared_ptr<CachedFont> FontFor(const LOGFONT& lf, int pixelSize);

// The toolkit font of a LOGFONT, without its size.
QFont BaseFont(const LOGFONT& lf);
