#pragma once
// Private to platform/ui: the pixel rules of one-pixel lines.

#include <QPoint>

#include <vector>

namespace pixelrules {

// Appends the pixels of the line from (x0, y0) to (x1, y1), end pixel left
// out; nothing for a line of zero length. Only pixels whose major coordinate
// lies in [lo, hi] are appended (the caller's visible range), so a line of
// any length costs no more than the visible part; skipped receives how many
// pixels of the line were left out before the first appended one and after
// the last, in that order.
void AppendLinePixels(int x0, int y0, int x1, int y1, std::vector<QPoint>& out);
void AppendVisibleLinePixels(int x0, int y0, int x1, int y1, int xLo, int xHi, int yLo, int yHi,
                             std::vector<QPoint>& out, long long& skippedBefore, long long& skippedAfter);

// Walks a pattern of on/off run lengths pixel by pixel.
class StyleWalker {
public:
    explicit StyleWalker(const std::vector<int>& pattern) : m_pattern(pattern), m_left(pattern.empty() ? 0 : pattern[0]) {}
    bool On() const { return m_pattern.empty() || m_index % 2 == 0; }
    void Step();
    // Steps over n pixels at once.
    void Skip(long long n);

private:
    const std::vector<int>& m_pattern;
    std::size_t m_index = 0;
    int m_left;
};

} // namespace pixelrules
