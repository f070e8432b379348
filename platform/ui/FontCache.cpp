#include "platform/ui/FontCache.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/ui/DcPrivate.h"
#include "platform/ui/FontMapping.h"

namespace {

// Enough for every label of a large drawing in one font; all fonts together
// keep no more than twice that (some megabytes), and a font that would pass
// the limit starts its texts afresh.
constexpr std::size_t kMaxTextsPerFont = 65536;
constexpr std::size_t kMaxTexts = 2 * kMaxTextsPerFont;
constexpr std::size_t kMaxFonts = 256;

// The texts all fonts of this thread keep.
std::size_t& KeptTexts()
{
    thread_local std::size_t kept = 0;
    return kept;
}

struct FontKey {
    LOGFONT lf;
    int pixelSize;
};

// Only the face name's characters count: bytes after its end may be
// anything a file or a caller left there.
FontKey MakeKey(const LOGFONT& lf, int pixelSize)
{
    FontKey key;
    std::memset(&key, 0, sizeof key);
    key.lf = lf;
    const std::size_t n = strnlen(lf.lfFaceName, LF_FACESIZE);
    std::memset(key.lf.lfFaceName + n, 0, LF_FACESIZE - n);
    key.pixelSize = pixelSize;
    return key;
}

bool SameKey(const FontKey& a, const FontKey& b) { return std::memcmp(&a, &b, sizeof(FontKey)) == 0; }

struct KeyHash {
    std::size_t operator()(const FontKey& k) const
    {
        return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(&k), sizeof k));
    }
};
struct KeyEqual {
    bool operator()(const FontKey& a, const FontKey& b) const { return SameKey(a, b); }
};

struct FontTable {
    std::unordered_map<FontKey, std::shared_ptr<CachedFont>, KeyHash, KeyEqual> fonts;
    // Most calls of a paint ask for one of the few fonts the last calls
    // asked for (a font asked by cell height also asks for its face at 100
    // pixels).
    static constexpr int kRecent = 4;
    FontKey recentKeys[kRecent]{};
    std::shared_ptr<CachedFont> recent[kRecent];
    int next = 0;
};

FontTable& Table()
{
    thread_local FontTable table;
    return table;
}

} // namespace

QFont BaseFont(const LOGFONT& lf)
{
    QFont font;
    QStringList families;
    const CString face(lf.lfFaceName, static_cast<int>(strnlen(lf.lfFaceName, LF_FACESIZE)));
    for (const std::string& f : FontFamiliesForFace(face))
        families << QString::fromStdString(f);
    font.setFamilies(families);
    const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 1, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    font.setKerning(false);
    if (lf.lfQuality == NONANTIALIASED_QUALITY)
        font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

CachedFont::CachedFont(const LOGFONT& lf, int pixelSize)
    : m_font([&] {
          QFont f = BaseFont(lf);
          f.setPixelSize(pixelSize);
          return f;
      }()),
      m_metrics(m_font)
{
    m_rounded.ascent = static_cast<int>(std::lround(m_metrics.ascent()));
    m_rounded.descent = static_cast<int>(std::lround(m_metrics.descent()));
    m_rounded.leading = static_cast<int>(std::lround(m_metrics.leading()));
    m_rounded.aveWidth = static_cast<int>(std::lround(m_metrics.averageCharWidth()));
    m_rounded.maxWidth = static_cast<int>(std::lround(m_metrics.maxWidth()));
}

CachedFont::~CachedFont() { KeptTexts() -= m_texts.size(); }

const MeasuredText& CachedFont::Measure(std::string_view gbk)
{
    if (const auto it = m_texts.find(gbk); it != m_texts.end())
        return it->second;
    if (m_texts.size() >= kMaxTextsPerFont || KeptTexts() >= kMaxTexts) {
        KeptTexts() -= m_texts.size();
        m_texts.clear();
    }
    ++KeptTexts();
    MeasuredText measured;
    measured.text = QStringFromGbk(gbk.data(), static_cast<int>(gbk.size()));
    measured.width = measured.text.isEmpty() ? 0.0 : m_metrics.horizontalAdvance(measured.text);
    return m_texts.emplace(std::string(gbk), std::move(measured)).first->second;
}

std::shared_ptr<CachedFont> FontFor(const LOGFONT& lf, int pixelSize)
{
    FontTable& t = Table();
    const FontKey key = MakeKey(lf, pixelSize);
    for (int i = 0; i < FontTable::kRecent; ++i)
        if (t.recent[i] && SameKey(key, t.recentKeys[i]))
            return t.recent[i];
    if (t.fonts.size() >= kMaxFonts && !t.fonts.count(key))
        t.fonts.clear();
    std::shared_ptr<CachedFont>& slot = t.fonts[key];
    if (!slot)
        slot = std::make_shared<CachedFont>(lf, pixelSize);
    t.recentKeys[t.next] = key;
    t.recent[t.next] = slot;
    t.next = (t.next + 1) % FontTable::kRecent;
    return slot;
}
