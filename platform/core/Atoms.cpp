/*
 * Keeps a table of counted names, each with a 16-bit number, in a text file that the processes of
 * one user share. Add, Find and Delete each pass a small function to WithTable, which locks the
 * file, parses it, runs the function on the entries and, under an exclusive lock, writes them back
 * if they changed. Nothing is cached between calls, so the file is the only state. An atom
 * therefore outlives the process that added it, until Delete has brought its count to zero.
 */
#include "platform/core/Atoms.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr ATOM kFirstAtom = 0xC000;
constexpr int kMaxNameLength = 255;

// The count is never 0 in the table: Parse drops such lines and Delete erases the entry. Names are
// unique without regard to case.
struct Entry {
    ATOM atom;
    unsigned count;
    CString name;
};

// The limit counts bytes. It matches Parse, which drops a longer name, so such an atom would
// vanish at the next call.
bool ValidName(LPCTSTR lpString)
{
    if (!lpString || !*lpString)
        return false;
    return std::strlen(lpString) <= kMaxNameLength;
}

// The folder exists, is a directory of ours (not a link planted by someone
// else in a shared /tmp) and is closed to other users.
bool PrepareFolder(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        // The runtime folder itself may be missing its parent; one level up.
        const std::size_t slash = folder.rfind('/');
        // No parent is left to create when the path has no slash or only a leading one.
        if (slash == std::string::npos || slash == 0)
            return false;
        if (::mkdir(folder.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st {};
    // lstat looks at the path itself, so a symbolic link fails the directory test even when it
    // points to a directory.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return false;
    return true;
}

// Hex keeps blanks and line breaks in a name from breaking the line format: "Plan" becomes
// 506c616e.
std::string EncodeName(const CString& name)
{
    std::string hex;
    for (int i = 0; i < name.GetLength(); ++i) {
        char two[3];
        // Without the cast a byte such as 0xC4 would be negative where char is signed, print as
        // ffffffc4 and be cut to "ff".
        std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(name[i]));
        hex += two;
    }
    return hex;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One line per atom: "c000 1 506c616e45646974" (atom, count, name bytes in
// hex). Lines that do not parse, and repeats, are dropped.
std::vector<Entry> Parse(const std::string& text)
{
    std::vector<Entry> entries;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            eol = text.size();
        const std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        unsigned atom = 0;
        unsigned count = 0;
        // Holds 511 characters, one more than the longest valid name needs. An overlong name thus
        // shows up as more than 510 digits and is dropped, not silently shortened.
        char hex[2 * kMaxNameLength + 2] = {};
        if (std::sscanf(line.c_str(), "%x %u %511s", &atom, &count, hex) != 3)
            continue;
        const std::size_t n = std::strlen(hex);
        if (atom < kFirstAtom || atom > 0xFFFF || count == 0 || n == 0 || n % 2 != 0 || n > 2 * kMaxNameLength)
            continue;
        std::string bytes;
        bool ok = true;
        for (std::size_t i = 0; i < n && ok; i += 2) {
            const int hi = HexDigit(hex[i]);
            const int lo = HexDigit(hex[i + 1]);
            // A zero byte is refused because the name is built from a C string and would end
            // there.
            ok = hi >= 0 && lo >= 0 && (hi | lo) != 0;
            bytes += static_cast<char>(hi * 16 + lo);
        }
        if (!ok)
            continue;
        const CString name(bytes.c_str());
        bool repeated = false;
        for (const Entry& e : entries)
            repeated = repeated || e.atom == atom || e.name.CompareNoCase(name) == 0;
        if (!repeated)
            entries.push_back(Entry{static_cast<ATOM>(atom), count, name});
    }
    return entries;
}

std::string Serialize(const std::vector<Entry>& entries)
{
    std::string text;
    for (const Entry& e : entries) {
        char head[32];
        // The longest head, "ffff 4294967295 ", has 16 characters.
        std::snprintf(head, sizeof head, "%04x %u ", e.atom, e.count);
        text += head;
        text += EncodeName(e.name);
        text += '\n';
    }
    return text;
}

// Opens and locks the table, runs f on its entries and writes them back when
// f says they changed. False when the table cannot be used.
bool WithTable(const std::string& folder, bool exclusive, const std::function<bool(std::vector<Entry>&)>& f)
{
    if (!PrepareFolder(folder))
        return false;
    const std::string path = folder + "/atoms";
    // A missing file is created empty and parses as a table without entries; this happens for a
    // lookup too.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    int rc;
    do {
        // Lookups share the lock, while a change holds it alone from the read to the write, so two
        // processes cannot both pick the same free number.
        rc = ::flock(fd, exclusive ? LOCK_EX : LOCK_SH);
    } while (rc != 0 && errno == EINTR);
    bool ok = rc == 0;
    std::string text;
    if (ok) {
        char buffer[4096];
        ssize_t n;
        off_t offset = 0;
        while ((n = ::pread(fd, buffer, sizeof buffer, offset)) > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
            offset += n;
        }
        // The loop ends with 0 at the end of the file and with -1 on an error. After an error f is
        // not run, since a partial table could be written back as the whole.
        ok = n == 0;
    }
    if (ok) {
        std::vector<Entry> entries = Parse(text);
        if (f(entries) && exclusive) {
            const std::string out = Serialize(entries);
            ok = ::ftruncate(fd, 0) == 0;
            std::size_t done = 0;
            while (ok && done < out.size()) {
                // A write may take only part of the data, so the loop goes on from the bytes
                // already written.
                const ssize_t w = ::pwrite(fd, out.data() + done, out.size() - done, static_cast<off_t>(done));
                if (w < 0 && errno == EINTR)
                    continue;
                ok = w > 0;
                if (ok)
                    done += static_cast<std::size_t>(w);
            }
        }
    }
    ::close(fd); // also releases the lock
    return ok;
}

} // namespace

CAtomTable::CAtomTable(std::string folder) : m_folder(std::move(folder)) {}

std::string CAtomTable::DefaultFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative path is ignored, as it would lead processes with different working directories to
    // different tables. The fallback ends in the user id, which gives each user a separate folder.
    if (runtime && runtime[0] == '/')
        return std::string(runtime) + "/velkory";
    return "/tmp/velkory-" + std::to_string(::getuid());
}

std::string CAtomTable::GetFolder() const
{
    return m_folder.empty() ? DefaultFolder() : m_folder;
}

// A known name keeps its number and its first spelling and only gains a count. Each successful Add
// needs its own Delete before the atom goes away.
ATOM CAtomTable::Add(LPCTSTR lpString)
{
    if (!ValidName(lpString))
        return 0;
    ATOM result = 0;
    const bool ok = WithTable(GetFolder(), true, [&](std::vector<Entry>& entries) {
        for (Entry& e : entries) {
            if (e.name.CompareNoCase(lpString) == 0) {
                ++e.count;
                result = e.atom;
                return true;
            }
        }
        // The smallest number not in use.
        for (unsigned candidate = kFirstAtom; candidate <= 0xFFFF; ++candidate) {
            // Gaps are filled first: with c000 and c002 in use, the next name gets c001.
            bool used = false;
            for (const Entry& e : entries)
                used = used || e.atom == candidate;
            if (!used) {
                result = static_cast<ATOM>(candidate);
                entries.push_back(Entry{result, 1, CString(lpString)});
                return true;
            }
        }
        // All 16384 numbers are taken; the file stays as it is and the result is 0.
        return false;
    });
    // A number that could not be written to the file is not handed out.
    return ok ? result : 0;
}

ATOM CAtomTable::Find(LPCTSTR lpString) const
{
    if (!ValidName(lpString))
        return 0;
    ATOM result = 0;
    WithTable(GetFolder(), false, [&](std::vector<Entry>& entries) {
        for (const Entry& e : entries)
            if (e.name.CompareNoCase(lpString) == 0)
                result = e.atom;
        // Nothing changed, so nothing is written; the shared lock would not permit it anyway.
        return false;
    });
    return result;
}

// Returns 0 on success and nAtom itself when the atom is unknown or the table cannot be used.
ATOM CAtomTable::Delete(ATOM nAtom)
{
    bool found = false;
    const bool ok = WithTable(GetFolder(), true, [&](std::vector<Entry>& entries) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->atom == nAtom) {
                found = true;
                if (--it->count == 0)
                    entries.erase(it);
                // Leaves the loop at once, because erase has made the iterator invalid.
                return true;
            }
        }
        return false;
    });
    return ok && found ? 0 : nAtom;
}

// A fresh CAtomTable per call is enough, since the entries live in the file in the default folder.
ATOM GlobalAddAtom(LPCTSTR lpString)
{
    return CAtomTable().Add(lpString);
}

ATOM GlobalFindAtom(LPCTSTR lpString)
{
    return CAtomTable().Find(lpString);
}

ATOM GlobalDeleteAtom(ATOM nAtom)
{
    return CAtomTable().Delete(nAtom);
}
