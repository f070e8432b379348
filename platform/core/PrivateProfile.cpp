/*
 * Answers each query by reading and parsing the whole file again, so nothing is kept between calls
 * and an edit shows at the next one. Bytes go from ReadFileBytes through DecodeFile, which leaves
 * GBK text, to Parse, which gives sections in file order. The public functions then pick an entry
 * or gather names, and CopyString or CopyList cuts the result to the caller's buffer. A file that
 * cannot be read turns into empty text and so ends in the default, not in an error.
 */
#include "platform/core/PrivateProfile.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/File.h"
#include "platform/core/Gbk.h"
#include "platform/core/TextCodec.h"

namespace {

struct Entry {
    CString key;
    CString value;
    // Tells "key" from "key=": the first yields the caller's default, the second an empty string.
    bool hasValue;
};

// A repeated section name makes a second Section; the two are not merged here, so lookups must go
// on past the first match.
struct Section {
    CString name;
    std::vector<Entry> entries;
};

// Files larger than this are not configuration files; they are ignored
// rather than read into memory.
constexpr ULONGLONG kMaxFileSize = 16u * 1024 * 1024;

std::string ReadFileBytes(LPCTSTR lpFileName)
{
    if (!lpFileName || !*lpFileName)
        return {};
    CFile file;
    if (!file.Open(lpFileName, CFile::modeRead | CFile::shareDenyNone))
        return {};
    try {
        const ULONGLONG length = file.GetLength();
        // Checked before the size is narrowed to UINT for the read.
        if (length > kMaxFileSize)
            return {};
        std::string bytes(static_cast<std::size_t>(length), '\0');
        // Read may deliver fewer bytes than the length promised, so the string shrinks to what
        // arrived and holds no padding NULs.
        bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
        return bytes;
    } catch (CFileException* e) {
        e->Delete();
        return {};
    }
}

// The file's text as GBK bytes.
std::string DecodeFile(std::string bytes)
{
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        const CString gbk = GbkFromUtf8(std::string_view(bytes).substr(3));
        return std::string(gbk.GetString(), static_cast<std::size_t>(gbk.GetLength()));
    }
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string text;
        // Little-endian pairs after the two mark bytes; an odd byte at the end is dropped.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        const CString gbk = GbkFromUtf16(text.data(), text.size());
        return std::string(gbk.GetString(), static_cast<std::size_t>(gbk.GetLength()));
    }
    return bytes;
}

CString Trimmed(const char* begin, const char* end)
{
    CString s(begin, static_cast<int>(end - begin));
    s.Trim(" \t");
    return s;
}

std::vector<Section> Parse(const std::string& text)
{
    std::vector<Section> sections;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Either character ends a line, so CR LF gives an extra empty line, which is skipped
        // below.
        std::size_t eol = text.find_first_of("\r\n", pos);
        if (eol == std::string::npos)
            eol = text.size();
        // An embedded NUL ends the line as far as a C string sees it.
        const std::size_t nul = text.find('\0', pos);
        const std::size_t lineEnd = (nul != std::string::npos && nul < eol) ? nul : eol;
        const CString line = Trimmed(text.data() + pos, text.data() + lineEnd);
        pos = eol + 1;

        if (line.IsEmpty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            // Text after the bracket is ignored, and without a bracket the rest of the line is the
            // name: "[a]b" and "[a" both give "a".
            const int close = line.Find(']', 1);
            Section section;
            section.name = close < 0 ? line.Mid(1) : line.Mid(1, close - 1);
            section.name.Trim(" \t");
            sections.push_back(section);
            continue;
        }
        // Keys above the first section header belong to no section and are dropped.
        if (sections.empty())
            continue;
        Entry entry;
        // The first '=' splits the line, so "a=b=c" gives key "a" and value "b=c".
        const int equals = line.Find('=');
        if (equals < 0) {
            entry.key = line;
            entry.hasValue = false;
        } else {
            entry.key = line.Left(equals);
            entry.key.Trim(" \t");
            entry.value = line.Mid(equals + 1);
            entry.value.Trim(" \t");
            // The value is already trimmed, so blanks inside the quotes survive. The length test
            // keeps a lone quote character from counting as both ends of a pair.
            const int n = entry.value.GetLength();
            if (n >= 2 && (entry.value[0] == '"' || entry.value[0] == '\'') && entry.value[n - 1] == entry.value[0])
                entry.value = entry.value.Mid(1, n - 2);
            entry.hasValue = true;
        }
        sections.back().entries.push_back(entry);
    }
    return sections;
}

std::vector<Section> Load(LPCTSTR lpFileName)
{
    return Parse(DecodeFile(ReadFileBytes(lpFileName)));
}

// The length of the longest prefix of s that fits in limit bytes without
// splitting a character.
std::size_t FitLength(const char* s, std::size_t length, std::size_t limit)
{
    if (length <= limit)
        return length;
    const char* const end = s + length;
    const char* p = s;
    // Walks from the start because a GBK trail byte cannot be recognised by itself. With two
    // double-byte characters and a limit of 3, the second would end at 4, so the result is 2.
    while (p < end) {
        const char* next = gbk::NextChar(p, end);
        if (static_cast<std::size_t>(next - s) > limit)
            break;
        p = next;
    }
    return static_cast<std::size_t>(p - s);
}

DWORD CopyString(const CString& value, LPTSTR buffer, DWORD nSize)
{
    if (!buffer || nSize == 0)
        return 0;
    // One byte is held back for the terminator; nSize is at least 1 here, so the subtraction
    // cannot wrap.
    const std::size_t n = FitLength(value.GetString(), static_cast<std::size_t>(value.GetLength()), nSize - 1);
    std::memcpy(buffer, value.GetString(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

DWORD CopyList(const std::vector<CString>& names, LPTSTR buffer, DWORD nSize)
{
    if (!buffer || nSize == 0)
        return 0;
    std::string list;
    for (const CString& name : names) {
        list.append(name.GetString(), static_cast<std::size_t>(name.GetLength()));
        list.push_back('\0');
    }
    // The extra byte is the NUL that closes the list. An empty list writes just that NUL and
    // returns 0.
    if (list.size() + 1 <= nSize) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<DWORD>(list.size());
    }
    // Keeps nSize - 2 below from wrapping round.
    if (nSize < 2) {
        buffer[0] = '\0';
        return 0;
    }
    // The names that fit whole, then as much of the next as fits.
    std::size_t used = 0;
    // With "ab" and "cd" and nSize 6, the full list needs 7 bytes. "ab" and its NUL take 3, room
    // is then 1, so "c" follows and two NULs fill the buffer; the result is 4.
    for (const CString& name : names) {
        const std::size_t room = nSize - 2 - used;
        const std::size_t len = static_cast<std::size_t>(name.GetLength());
        const std::size_t take = FitLength(name.GetString(), len, room);
        std::memcpy(buffer + used, name.GetString(), take);
        used += take;
        // Stops before used can pass nSize - 2, which would make room wrap on the next turn.
        if (take < len || used + 1 > nSize - 2)
            break;
        buffer[used++] = '\0';
    }
    std::memset(buffer + used, 0, nSize - used);
    return nSize - 2;
}

// The result points into sections and is valid only while that vector lives unchanged. Of
// duplicate keys, the first in file order wins.
const Entry* FindEntry(const std::vector<Section>& sections, LPCTSTR lpAppName, LPCTSTR lpKeyName)
{
    for (const Section& section : sections) {
        if (section.name.CompareNoCase(lpAppName) != 0)
            continue;
        for (const Entry& entry : section.entries)
            if (entry.key.CompareNoCase(lpKeyName) == 0)
                return &entry;
    }
    return nullptr;
}

} // namespace

DWORD GetPrivateProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpDefault, LPTSTR lpReturnedString,
                              DWORD nSize, LPCTSTR lpFileName)
{
    const std::vector<Section> sections = Load(lpFileName);
    if (!lpAppName) {
        std::vector<CString> names;
        for (const Section& section : sections)
            names.push_back(section.name);
        return CopyList(names, lpReturnedString, nSize);
    }
    if (!lpKeyName) {
        std::vector<CString> names;
        for (const Section& section : sections)
            if (section.name.CompareNoCase(lpAppName) == 0)
                for (const Entry& entry : section.entries)
                    names.push_back(entry.key);
        return CopyList(names, lpReturnedString, nSize);
    }
    const Entry* entry = FindEntry(sections, lpAppName, lpKeyName);
    if (entry && entry->hasValue)
        return CopyString(entry->value, lpReturnedString, nSize);
    // Reached for a missing entry and for a key without '='; an empty value after '=' has already
    // been returned as it is.
    CString def(lpDefault);
    def.TrimRight(' ');
    return CopyString(def, lpReturnedString, nSize);
}

UINT GetPrivateProfileInt(LPCTSTR lpAppName, LPCTSTR lpKeyName, int nDefault, LPCTSTR lpFileName)
{
    if (!lpAppName || !lpKeyName)
        return static_cast<UINT>(nDefault);
    const std::vector<Section> sections = Load(lpFileName);
    const Entry* entry = FindEntry(sections, lpAppName, lpKeyName);
    if (!entry || !entry->hasValue || entry->value.IsEmpty())
        return static_cast<UINT>(nDefault);
    const char* p = entry->value.GetString();
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    // Unsigned arithmetic, so too many digits wrap modulo 2^32 instead of overflowing a signed
    // type.
    std::uint32_t value = 0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        for (p += 2;; ++p) {
            int digit;
            if (*p >= '0' && *p <= '9')
                digit = *p - '0';
            else if (*p >= 'a' && *p <= 'f')
                digit = *p - 'a' + 10;
            else if (*p >= 'A' && *p <= 'F')
                digit = *p - 'A' + 10;
            else
                break;
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
    } else {
        for (; *p >= '0' && *p <= '9'; ++p)
            value = value * 10 + static_cast<std::uint32_t>(*p - '0');
    }
    // "-1" becomes 0xFFFFFFFF, which a caller gets back as -1 by converting to int.
    return negative ? 0u - value : value;
}
