#pragma once
// The program's ANSI string. It holds GBK bytes, exactly what the files store
// and what the compiler makes of our string literals. Positions and lengths
// count bytes; operations that look at characters (case, searching, trimming)
// step by GBK character so a trail byte never passes for an ASCII letter or a
// backslash.

#include <cstdarg>
#include <string>

using LPCTSTR = const char*;
using LPTSTR = char*;

class CString
{
public:
    CString() = default;
    CString(const char* psz); // NOLINT: implicit like the class it stands for; null is empty
    CString(const char* pch, int nLength);
    CString(char ch, int nRepeat = 1);
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    ~CString() = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* psz);
    CString& operator=(char ch);

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }

    // Always NUL-terminated; bytes after an embedded NUL are hidden from C callers.
    const char* GetString() const { return m_str.c_str(); }
    operator const char*() const { return m_str.c_str(); } // NOLINT: callers pass (LPCTSTR)str

    // Index GetLength() reads the terminating NUL; indices outside the text read 0.
    char GetAt(int nIndex) const;
    char operator[](int nIndex) const { return GetAt(nIndex); }
    // Indices outside the text are ignored.
    void SetAt(int nIndex, char ch);

    CString& operator+=(const CString& str);
    CString& operator+=(const char* psz);
    CString& operator+=(char ch);

    // Unsigned byte order: <0, 0 or >0.
    int Compare(const char* psz) const;
    // ASCII letters folded to lower case, GBK characters compared as they are.
    int CompareNoCase(const char* psz) const;
    int Collate(const char* psz) const { return Compare(psz); }

    // Byte positions and counts, clamped to the text.
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;

    // -1 when not found. Matches start on character boundaries only.
    int Find(char ch, int nStart = 0) const;
    int Find(const char* pszSub, int nStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* pszCharSet) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // Without an argument: ASCII white space (space, \t, \n, \v, \f, \r).
    CString& TrimLeft();
    CString& TrimLeft(char chTarget);
    CString& TrimLeft(const char* pszTargets);
    CString& TrimRight();
    CString& TrimRight(char chTarget);
    CString& TrimRight(const char* pszTargets);
    CString& Trim();
    CString& Trim(char chTarget);
    CString& Trim(const char* pszTargets);

    // Each returns the number of replacements or removals.
    int Replace(char chOld, char chNew);
    int Replace(const char* pszOld, const char* pszNew);
    int Remove(char chRemove);

    // Each returns the new length.
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, const char* psz);
    int Delete(int nIndex, int nCount = 1);

    // printf formatting; the output may have any length. %s takes a const char*.
    void Format(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* pszFormat, va_list args) __attribute__((format(printf, 2, 0)));
    void AppendFormatV(const char* pszFormat, va_list args) __attribute__((format(printf, 2, 0)));

    // A writable buffer of at least nMinBufLength bytes plus a NUL; the text
    // keeps its bytes. ReleaseBuffer(-1) takes the length up to the first NUL.
    char* GetBuffer(int nMinBufLength = 0);
    void ReleaseBuffer(int nNewLength = -1);
    char* GetBufferSetLength(int nNewLength);

    // The leading run of characters that are (are not) in the set.
    CString SpanIncluding(const char* pszCharSet) const;
    CString SpanExcluding(const char* pszCharSet) const;

    // The next token after iStart, skipping leading delimiters; iStart moves
    // past the token, or becomes -1 (with an empty result) when none is left.
    CString Tokenize(const char* pszTokens, int& iStart) const;

private:
    std::string m_str;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const char* b);
bool operator==(const char* a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, const char* b);
bool operator!=(const char* a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, const char* b);
bool operator<(const char* a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator>(const CString& a, const char* b);
bool operator>(const char* a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator<=(const CString& a, const char* b);
bool operator<=(const char* a, const CString& b);
bool operator>=(const CString& a, const CString& b);
bool operator>=(const CString& a, const char* b);
bool operator>=(const char* a, const CString& b);
