#include "viewkit/DashLine.h"

#include <algorithm>
#include <cstdlib>

CDashLine::CDashLine(CDC* pDC, const int* pPattern, int nCount) : m_pDC(pDC) { SetPattern(pPattern, nCount); }

void CDashLine::SetPattern(const int* pPattern, int nCount)
{
    m_pattern.clear();
    m_nCount = pPattern && nCount > 0 ? nCount : 0;
    if (m_nCount > 0)
        m_pattern.assign(pPattern, pPattern + m_nCount);
    Restart();
}

void CDashLine::Restart()
{
    m_nIndex = 0;
    if (m_nCount > 0)
        m_nRemaining = m_pattern[0];
}

void CDashLine::MoveTo(int x, int y)
{
    Restart();
    m_x = x;
    m_y = y;
    m_pDC->MoveTo(x, y);
}

void CDashLine::LineTo(int x, int y)
{
    if (m_nCount == 0) {
        m_pDC->LineTo(x, y);
        m_x = x;
        m_y = y;
        return;
    }
    // A Bresenham walk along the major axis that calls the context only
    // where a dash or a gap ends, and once more at the end inside a dash.
    const int dx = x - m_x;
    const int dy = y - m_y;
    const bool yMajor = std::abs(dx) < std::abs(dy);
    int& major = yMajor ? m_y : m_x;
    int& minor = yMajor ? m_x : m_y;
    const int n = yMajor ? std::abs(dy) : std::abs(dx);
    const int m = yMajor ? std::abs(dx) : std::abs(dy);
    const int majorStep = (yMajor ? dy : dx) < 0 ? -1 : 1;
    const int minorStep = (yMajor ? dx : dy) < 0 ? -1 : 1;
    if (n == 0) {
        if (m_nIndex % 2 == 0)
            m_pDC->LineTo(m_x, m_y);
        return;
    }
    int error = n;
    for (int step = 1; step <= n; ++step) {
        error -= m;
        if (error < 1) {
            minor += minorStep;
            error += n;
        }
        major += majorStep;
        if (--m_nRemaining == 0) {
            // Decided by the entry that ended, not the one that starts: with
            // an odd count the last dash wraps round to the first one.
            const bool dashEnded = m_nIndex % 2 == 0;
            m_nIndex = (m_nIndex + 1) % m_nCount;
            m_nRemaining = m_pattern[static_cast<std::size_t>(m_nIndex)];
            if (dashEnded)
                m_pDC->LineTo(m_x, m_y);
            else
                m_pDC->MoveTo(m_x, m_y);
            if (step == n)
                return;
        }
    }
    if (m_nIndex % 2 == 0)
        m_pDC->LineTo(x, y);
}

void CDashLine::Skip(int x, int y)
{
    // The pattern counts steps along the major axis, whatever the minor one.
    long long n = std::max(std::llabs(static_cast<long long>(x) - m_x), std::llabs(static_cast<long long>(y) - m_y));
    m_x = x;
    m_y = y;
    m_pDC->MoveTo(x, y);
    if (m_nCount == 0)
        return;
    long long period = 0;
    for (int length : m_pattern)
        period = length > 0 && period >= 0 ? period + length : -1;
    while (n > 0) {
        // An entry of no length never ends, as in LineTo.
        if (m_nRemaining <= 0) {
            m_nRemaining -= static_cast<int>(std::min<long long>(n, 1LL << 30));
            return;
        }
        if (n < m_nRemaining) {
            m_nRemaining -= static_cast<int>(n);
            return;
        }
        n -= m_nRemaining;
        m_nIndex = (m_nIndex + 1) % m_nCount;
        m_nRemaining = m_pattern[static_cast<std::size_t>(m_nIndex)];
        // At the start of the first entry whole rounds of the pattern change
        // nothing.
        if (m_nIndex == 0 && period > 0)
            n %= period;
    }
}
