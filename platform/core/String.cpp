/*
 * Holds a text as bytes and reads those bytes as GBK, where a character takes one byte or two and
 * a second byte may equal an ASCII letter or symbol. Searching, trimming, case changing and
 * splitting therefore step from character to character, while indexes, counts and lengths stay in
 * bytes. Trimming and spanning share a scan for the leading run and one for the trailing run, each
 * given a matcher that judges one character. Formatting ends in one appending routine, and the
 * comparison operators go through the Order overloads, which compare plain bytes.
 */
#include "platform/core/String.h"

#include "platform/core/Gbk.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Lets a null pointer stand for an empty text; strlen and std::string must not be given null.
const char* OrEmpty(const char* psz) { return psz != nullptr ? psz : ""; }

// The range test does not depend on the C locale and leaves bytes from 0x80 up alone. It cannot
// tell a letter from a trail byte of the same value, so callers apply it to one-byte characters
// only.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The range from '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage
// return.
bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// One character of a text: its bytes in [p, p + n).
struct CharRef
{
    // Borrowed from the text being read and not NUL-terminated, so a CharRef is valid only while
    // that text stays unchanged.
    const char* p;
    std::size_t n;
    // The sizes are compared first, so memcmp never reads past the end of the shorter character.
    bool operator==(const CharRef& o) const { return n == o.n && std::memcmp(p, o.p, n) == 0; }
};

// Whether the character is one of the characters of a set, the set itself
// read by GBK character so a set holding a two-byte character matches that
// character only.
bool InSet(CharRef c, const char* set)
{
    // An empty set skips the loop and matches nothing.
    const char* end = set + std::strlen(set);
    for (const char* s = set; s < end; s = gbk::NextChar(s, end))
        if (c == CharRef{s, gbk::CharSize(s, end)})
            return true;
    return false;
}

// Reduces a result of any size to -1, 0 or 1, which also makes it safe to negate.
int Sign(int v) { return (v > 0) - (v < 0); }

// Byte comparison after folding ASCII letters, stepping by character so that
// trail bytes are compared unfolded.
int CompareFolded(const char* a, const char* aEnd, const char* b, const char* bEnd)
{
    while (a < aEnd && b < bEnd) {
        const std::size_t na = gbk::CharSize(a, aEnd);
        const std::size_t nb = gbk::CharSize(b, bEnd);
        for (std::size_t i = 0; i < std::min(na, nb); ++i) {
            // Each side is folded according to its own size: a one-byte 'A' becomes 'a', while a
            // trail byte 0x41 keeps its value. The unsigned casts make lead bytes sort above ASCII
            // even where char is signed.
            const auto ca = static_cast<unsigned char>(na == 1 ? AsciiLower(a[i]) : a[i]);
            const auto cb = static_cast<unsigned char>(nb == 1 ? AsciiLower(b[i]) : b[i]);
            if (ca != cb)
                return ca < cb ? -1 : 1;
        }
        // The shared bytes are equal here but one character is longer; the shorter one sorts
        // first.
        if (na != nb)
            return na < nb ? -1 : 1;
        a += na;
        b += nb;
    }
    // One text is the beginning of the other, and the longer sorts later: "AB" against "abc" gives
    // -1.
    if (a < aEnd)
        return 1;
    if (b < bEnd)
        return -1;
    return 0;
}

} // namespace

CString::CString(const char* psz) : m_str(OrEmpty(psz)) {}

CString::CString(const char* pch, int nLength)
{
    // The length rules here, not a terminator, so NUL bytes within nLength are copied as content.
    // A null pointer or a length of zero or less gives an empty text.
    if (pch != nullptr && nLength > 0)
        m_str.assign(pch, static_cast<std::size_t>(nLength));
}

CString::CString(char ch, int nRepeat)
{
    if (nRepeat > 0)
        m_str.assign(static_cast<std::size_t>(nRepeat), ch);
}

CString& CString::operator=(const char* psz)
{
    m_str = OrEmpty(psz);
    return *this;
}

CString& CString::operator=(char ch)
{
    m_str.assign(1, ch);
    return *this;
}

char CString::GetAt(int nIndex) const
{
    // An index out of range yields '\0', which a caller cannot tell from a NUL stored in the text.
    if (nIndex < 0 || nIndex >= GetLength())
        return '\0';
    return m_str[static_cast<std::size_t>(nIndex)];
}

void CString::SetAt(int nIndex, char ch)
{
    // Replaces a single byte and ignores an index out of range. Writing over half of a two-byte
    // character changes how the following bytes are read.
    if (nIndex >= 0 && nIndex < GetLength())
        m_str[static_cast<std::size_t>(nIndex)] = ch;
}

CString& CString::operator+=(const CString& str)
{
    m_str += str.m_str;
    return *this;
}

CString& CString::operator+=(const char* psz)
{
    m_str += OrEmpty(psz);
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_str += ch;
    return *this;
}

int CString::Compare(const char* psz) const
{
    // Compares bytes without folding or GBK stepping. The full stored length counts, so a text
    // holding "a", NUL, "b" is greater than "a".
    return Sign(m_str.compare(OrEmpty(psz)));
}

int CString::CompareNoCase(const char* psz) const
{
    psz = OrEmpty(psz);
    return CompareFolded(m_str.data(), m_str.data() + m_str.size(), psz, psz + std::strlen(psz));
}

CString CString::Mid(int nFirst) const
{
    // A negative start counts as 0 and so returns the whole text. A start past the end makes the
    // count negative, which the other overload turns into 0.
    return Mid(nFirst, GetLength() - std::max(nFirst, 0));
}

CString CString::Mid(int nFirst, int nCount) const
{
    const int len = GetLength();
    // The start must be clamped first: it keeps len - nFirst from going negative, and std::clamp
    // needs its upper bound to be no lower than its lower one. Mid(4, 9) on a six-byte text
    // becomes start 4, count 2. Both are byte numbers, so a cut can fall inside a two-byte
    // character.
    nFirst = std::clamp(nFirst, 0, len);
    nCount = std::clamp(nCount, 0, len - nFirst);
    CString result;
    result.m_str.assign(m_str, static_cast<std::size_t>(nFirst), static_cast<std::size_t>(nCount));
    return result;
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    // Clamping before the subtraction makes an oversized count return the whole text instead of
    // producing a negative start.
    nCount = std::clamp(nCount, 0, GetLength());
    return Mid(GetLength() - nCount, nCount);
}

int CString::Find(char ch, int nStart) const
{
    if (nStart < 0 || nStart >= GetLength())
        return -1;
    const char* begin = m_str.data();
    const char* end = begin + m_str.size();
    // The scan treats nStart as the first byte of a character, so it should come from an earlier
    // character boundary. Only one-byte characters can match: a '\\' is not found in the trail
    // byte 0x5C of a two-byte character.
    for (const char* p = begin + nStart; p < end; p = gbk::NextChar(p, end))
        if (gbk::CharSize(p, end) == 1 && *p == ch)
            return static_cast<int>(p - begin);
    return -1;
}

int CString::Find(const char* pszSub, int nStart) const
{
    // Unlike the search for a single char, a start equal to the length is accepted, so an empty
    // pszSub can be found at the very end.
    if (pszSub == nullptr || nStart < 0 || nStart > GetLength())
        return -1;
    const std::size_t subLen = std::strlen(pszSub);
    const char* begin = m_str.data();
    const char* end = begin + m_str.size();
    const char* p = begin + nStart;
    for (;; p = gbk::NextChar(p, end)) {
        // The match is tried before the end test, which lets an empty pszSub match at once at
        // nStart. The remaining length is checked first to keep memcmp inside the text. Matches
        // can begin only where a character begins.
        if (static_cast<std::size_t>(end - p) >= subLen && std::memcmp(p, pszSub, subLen) == 0)
            return static_cast<int>(p - begin);
        if (p >= end)
            return -1;
    }
}

int CString::ReverseFind(char ch) const
{
    const char* begin = m_str.data();
    const char* end = begin + m_str.size();
    int found = -1;
    // Runs forward and keeps the last hit, because a byte seen from the end could be either an
    // ASCII character or the second half of a two-byte one.
    for (const char* p = begin; p < end; p = gbk::NextChar(p, end))
        if (gbk::CharSize(p, end) == 1 && *p == ch)
            found = static_cast<int>(p - begin);
    return found;
}

int CString::FindOneOf(const char* pszCharSet) const
{
    pszCharSet = OrEmpty(pszCharSet);
    const char* begin = m_str.data();
    const char* end = begin + m_str.size();
    // Returns the byte position of the first character found in the set; a null or empty set gives
    // -1.
    for (const char* p = begin; p < end; p = gbk::NextChar(p, end))
        if (InSet({p, gbk::CharSize(p, end)}, pszCharSet))
            return static_cast<int>(p - begin);
    return -1;
}

CString& CString::MakeUpper()
{
    char* end = m_str.data() + m_str.size();
    // Changing case never alters a character's size, so the text can be edited in place and the
    // step taken afterwards is still right.
    for (char* p = m_str.data(); p < end; p += gbk::CharSize(p, end))
        if (gbk::CharSize(p, end) == 1)
            *p = AsciiUpper(*p);
    return *this;
}

CString& CString::MakeLower()
{
    char* end = m_str.data() + m_str.size();
    for (char* p = m_str.data(); p < end; p += gbk::CharSize(p, end))
        if (gbk::CharSize(p, end) == 1)
            *p = AsciiLower(*p);
    return *this;
}

CString& CString::MakeReverse()
{
    std::string reversed;
    reversed.reserve(m_str.size());
    const char* begin = m_str.data();
    const char* end = begin + m_str.size();
    for (const char* p = end; p > begin;) {
        // Whole characters are moved, their bytes kept in order: 'A', 'B' and the pair C4 E3
        // become C4 E3, 'B', 'A'. Reversing single bytes would break the pair.
        const char* prev = gbk::PrevChar(begin, p);
        reversed.append(prev, p);
        p = prev;
    }
    m_str = std::move(reversed);
    return *this;
}

namespace {

template <typename Match>
std::size_t LeadingRun(const std::string& s, Match match)
{
    const char* begin = s.data();
    const char* end = begin + s.size();
    const char* p = begin;
    // Stops at the first character that does not match, so the result is a length in bytes: 2 for
    // "  ab" with the space matcher.
    while (p < end && match(CharRef{p, gbk::CharSize(p, end)}))
        p = gbk::NextChar(p, end);
    return static_cast<std::size_t>(p - begin);
}

// Where the trailing run of matching characters starts (the text's length
// when it ends in a character that does not match).
template <typename Match>
std::size_t TrailingRunStart(const std::string& s, Match match)
{
    const char* begin = s.data();
    const char* end = begin + s.size();
    const char* runStart = end;
    // Works from the front so that character boundaries are known. For "a  b  " the run start is
    // set to 1, reset to the end by 'b', then set to 4, which is returned.
    for (const char* p = begin; p < end; p = gbk::NextChar(p, end)) {
        if (match(CharRef{p, gbk::CharSize(p, end)})) {
            if (runStart == end)
                runStart = p;
        } else {
            runStart = end;
        }
    }
    return static_cast<std::size_t>(runStart - begin);
}

auto SpaceMatch()
{
    // Only one-byte white space counts; a two-byte GBK space is left in place by the trimming
    // methods.
    return [](CharRef c) { return c.n == 1 && IsAsciiSpace(*c.p); };
}
auto CharMatch(char ch)
{
    return [ch](CharRef c) { return c.n == 1 && *c.p == ch; };
}
auto SetMatch(const char* set)
{
    // The matcher keeps the pointer and not a copy, so the set must outlive it. A null set becomes
    // an empty one and matches nothing.
    return [set = OrEmpty(set)](CharRef c) { return InSet(c, set); };
}

} // namespace

CString& CString::TrimLeft()
{
    m_str.erase(0, LeadingRun(m_str, SpaceMatch()));
    return *this;
}

CString& CString::TrimLeft(char chTarget)
{
    m_str.erase(0, LeadingRun(m_str, CharMatch(chTarget)));
    return *this;
}

CString& CString::TrimLeft(const char* pszTargets)
{
    m_str.erase(0, LeadingRun(m_str, SetMatch(pszTargets)));
    return *this;
}

CString& CString::TrimRight()
{
    m_str.erase(TrailingRunStart(m_str, SpaceMatch()));
    return *this;
}

CString& CString::TrimRight(char chTarget)
{
    m_str.erase(TrailingRunStart(m_str, CharMatch(chTarget)));
    return *this;
}

CString& CString::TrimRight(const char* pszTargets)
{
    m_str.erase(TrailingRunStart(m_str, SetMatch(pszTargets)));
    return *this;
}

CString& CString::Trim()
{
    // With the tail cut first, the erase at the front has fewer bytes to move.
    return TrimRight().TrimLeft();
}

CString& CString::Trim(char chTarget)
{
    return TrimRight(chTarget).TrimLeft(chTarget);
}

CString& CString::Trim(const char* pszTargets)
{
    return TrimRight(pszTargets).TrimLeft(pszTargets);
}

int CString::Replace(char chOld, char chNew)
{
    // Replacing a character by itself reports 0 even when the character occurs.
    if (chOld == chNew)
        return 0;
    int count = 0;
    char* end = m_str.data() + m_str.size();
    for (char* p = m_str.data(); p < end; p += gbk::CharSize(p, end)) {
        if (gbk::CharSize(p, end) == 1 && *p == chOld) {
            *p = chNew;
            ++count;
        }
    }
    return count;
}

int CString::Replace(const char* pszOld, const char* pszNew)
{
    // An empty search text would match everywhere without moving p forward, so the loop would
    // never end.
    if (pszOld == nullptr || *pszOld == '\0')
        return 0;
    const std::string_view oldText(pszOld);
    const std::string_view newText(OrEmpty(pszNew));
    std::string result;
    int count = 0;
    const char* begin = m_str.data();
    const char* end = begin + m_str.size();
    const char* p = begin;
    while (p < end) {
        // A match is tried only at the start of a character, and the scan goes on behind it
        // without looking at inserted text: replacing "aa" by "b" in "aaa" gives "ba" and a count
        // of 1. A null pszNew deletes the matches.
        if (static_cast<std::size_t>(end - p) >= oldText.size()
            && std::memcmp(p, oldText.data(), oldText.size()) == 0) {
            result += newText;
            p += oldText.size();
            ++count;
        } else {
            const char* next = gbk::NextChar(p, end);
            result.append(p, next);
            p = next;
        }
    }
    if (count > 0)
        m_str = std::move(result);
    return count;
}

int CString::Remove(char chRemove)
{
    std::string result;
    result.reserve(m_str.size());
    int count = 0;
    const char* end = m_str.data() + m_str.size();
    for (const char* p = m_str.data(); p < end; p = gbk::NextChar(p, end)) {
        // Two-byte characters are copied whole, so a trail byte equal to chRemove survives.
        if (gbk::CharSize(p, end) == 1 && *p == chRemove)
            ++count;
        else
            result.append(p, gbk::CharSize(p, end));
    }
    m_str = std::move(result);
    return count;
}

int CString::Insert(int nIndex, char ch)
{
    // An index out of range is moved to the nearer end, so nothing is rejected; the return value
    // is the new length.
    nIndex = std::clamp(nIndex, 0, GetLength());
    m_str.insert(static_cast<std::size_t>(nIndex), 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, const char* psz)
{
    nIndex = std::clamp(nIndex, 0, GetLength());
    m_str.insert(static_cast<std::size_t>(nIndex), OrEmpty(psz));
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    const int len = GetLength();
    // A negative index becomes 0 without shortening nCount, so Delete(-2, 3) removes the first
    // three bytes.
    nIndex = std::max(nIndex, 0);
    // Limiting the count to len - nIndex avoids adding nIndex and nCount, which could overflow for
    // a very large count.
    if (nIndex < len && nCount > 0)
        m_str.erase(static_cast<std::size_t>(nIndex), static_cast<std::size_t>(std::min(nCount, len - nIndex)));
    return GetLength();
}

void CString::Format(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::AppendFormat(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    AppendFormatV(pszFormat, args);
    va_end(args);
}

void CString::FormatV(const char* pszFormat, va_list args)
{
    // Formatting may read this very text through a %s argument.
    CString result;
    // A null format or a formatting error leaves the result empty, so this text is then cleared,
    // whereas AppendFormatV alone would leave it as it was.
    result.AppendFormatV(pszFormat, args);
    *this = std::move(result);
}

void CString::AppendFormatV(const char* pszFormat, va_list args)
{
    if (pszFormat == nullptr)
        return;
    char small[256];
    va_list probe;
    // vsnprintf uses up the list it reads, and a long text needs a second pass, so each pass works
    // on its own copy of args.
    va_copy(probe, args);
    const int needed = std::vsnprintf(small, sizeof small, pszFormat, probe);
    va_end(probe);
    // A negative result is a formatting error and zero is empty output; neither changes the text.
    if (needed <= 0)
        return;
    // The count excludes the terminator: 255 bytes still fit in the 256-byte array, while 256 take
    // the second pass with a buffer of 257.
    if (static_cast<std::size_t>(needed) < sizeof small) {
        m_str.append(small, static_cast<std::size_t>(needed));
        return;
    }
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
    va_list again;
    va_copy(again, args);
    std::vsnprintf(buffer.data(), buffer.size(), pszFormat, again);
    va_end(again);
    // Appending only after formatting is finished keeps arguments that point into this text valid
    // while they are read.
    m_str.append(buffer.data(), static_cast<std::size_t>(needed));
}

char* CString::GetBuffer(int nMinBufLength)
{
    // The text only grows here, filled with NULs, and the added bytes count as content until
    // ReleaseBuffer sets the real length. The pointer is good only until the text is next changed
    // in a way that may reallocate it.
    if (nMinBufLength > GetLength())
        m_str.resize(static_cast<std::size_t>(nMinBufLength));
    return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength)
{
    // A negative length means the text ends at the first NUL; strnlen keeps the search within the
    // stored bytes when there is none.
    if (nNewLength < 0)
        nNewLength = static_cast<int>(strnlen(m_str.data(), m_str.size()));
    // The length can only shrink: a value beyond the current length is cut to it.
    m_str.resize(static_cast<std::size_t>(std::min(nNewLength, GetLength())));
}

char* CString::GetBufferSetLength(int nNewLength)
{
    // Sets the exact length, cutting a longer text or padding a shorter one with NULs; a negative
    // length empties it.
    m_str.resize(static_cast<std::size_t>(std::max(nNewLength, 0)));
    return m_str.data();
}

CString CString::SpanIncluding(const char* pszCharSet) const
{
    return Left(static_cast<int>(LeadingRun(m_str, SetMatch(pszCharSet))));
}

CString CString::SpanExcluding(const char* pszCharSet) const
{
    // With a null or empty set no character stops the run, so the whole text is returned, where
    // SpanIncluding returns an empty one.
    const auto set = SetMatch(pszCharSet);
    return Left(static_cast<int>(LeadingRun(m_str, [&set](CharRef c) { return !set(c); })));
}

CString CString::Tokenize(const char* pszTokens, int& iStart) const
{
    const int len = GetLength();
    // The caller starts with iStart at 0 and passes it back unchanged until it comes back as -1,
    // which marks the end.
    if (iStart >= 0 && iStart < len) {
        if (pszTokens == nullptr || *pszTokens == '\0') {
            // With no delimiters the rest is one token; moving past it keeps
            // a tokenizing loop from returning it forever.
            CString rest = Mid(iStart);
            iStart = len;
            return rest;
        }
        const CString tail = Mid(iStart);
        // Leading delimiters are skipped, so empty tokens are never returned. For "a,,b" split at
        // ",", the calls return "a" with iStart 2, then "b" with iStart 5, then an empty text with
        // iStart -1.
        const int skipped = tail.SpanIncluding(pszTokens).GetLength();
        if (skipped < tail.GetLength()) {
            const int tokenLength = tail.Mid(skipped).SpanExcluding(pszTokens).GetLength();
            const int from = iStart + skipped;
            // Step over the whole delimiter character that ended the token.
            const char* delimiter = m_str.data() + from + tokenLength;
            const char* end = m_str.data() + m_str.size();
            // When the token reaches the end of the text there is no delimiter to measure; adding
            // 1 puts iStart past the end, so the next call finishes.
            iStart = from + tokenLength + (delimiter < end ? static_cast<int>(gbk::CharSize(delimiter, end)) : 1);
            return Mid(from, tokenLength);
        }
    }
    iStart = -1;
    return CString();
}

CString operator+(const CString& a, const CString& b)
{
    // Each of these overloads appends to a copy of the left operand, so neither operand changes; a
    // null char pointer adds nothing.
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, const char* b)
{
    CString r(a);
    r += b;
    return r;
}
CString operator+(const char* a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, char b)
{
    CString r(a);
    r += b;
    return r;
}
CString operator+(char a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

namespace {

// Whole texts, embedded NULs included, in unsigned byte order.
int Order(const CString& a, const CString& b)
{
    const auto na = static_cast<std::size_t>(a.GetLength());
    const auto nb = static_cast<std::size_t>(b.GetLength());
    const int c = std::memcmp(a.GetString(), b.GetString(), std::min(na, nb));
    if (c != 0)
        return c;
    // The shared bytes are equal, so the shorter text sorts first.
    return (na > nb) - (na < nb);
}
int Order(const CString& a, const char* b) { return a.Compare(b); }
// The operands are swapped, so the sign is turned round; Compare returns only -1, 0 or 1, so the
// negation cannot overflow.
int Order(const char* a, const CString& b) { return -b.Compare(a); }

} // namespace

// All these operators respect case; CompareNoCase is the comparison that folds ASCII letters. A
// null char pointer compares as an empty text.
bool operator==(const CString& a, const CString& b) { return Order(a, b) == 0; }
bool operator==(const CString& a, const char* b) { return Order(a, b) == 0; }
bool operator==(const char* a, const CString& b) { return Order(a, b) == 0; }
bool operator!=(const CString& a, const CString& b) { return Order(a, b) != 0; }
bool operator!=(const CString& a, const char* b) { return Order(a, b) != 0; }
bool operator!=(const char* a, const CString& b) { return Order(a, b) != 0; }
bool operator<(const CString& a, const CString& b) { return Order(a, b) < 0; }
bool operator<(const CString& a, const char* b) { return Order(a, b) < 0; }
bool operator<(const char* a, const CString& b) { return Order(a, b) < 0; }
bool operator>(const CString& a, const CString& b) { return Order(a, b) > 0; }
bool operator>(const CString& a, const char* b) { return Order(a, b) > 0; }
bool operator>(const char* a, const CString& b) { return Order(a, b) > 0; }
bool operator<=(const CString& a, const CString& b) { return Order(a, b) <= 0; }
bool operator<=(const CString& a, const char* b) { return Order(a, b) <= 0; }
bool operator<=(const char* a, const CString& b) { return Order(a, b) <= 0; }
bool operator>=(const CString& a, const CString& b) { return Order(a, b) >= 0; }
bool operator>=(const CString& a, const char* b) { return Order(a, b) >= 0; }
bool operator>=(const char* a, const CString& b) { return Order(a, b) >= 0; }
