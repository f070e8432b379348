/*
 * Keeps a small registry of typed values in one text file, GBK in memory and UTF-8 on disk. Each
 * query loads and parses the file afresh through LoadShared; each change goes through Modify,
 * which holds an exclusive lock while it loads, edits and replaces the file. No parsed registry
 * outlives a call, so processes that share the folder see each other's changes. CProfile sits on
 * top: it turns a section name into a key path under "Software" and hands the work to its store.
 */
#include "platform/core/Profile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Gbk.h"
#include "platform/core/TextCodec.h"

namespace {

constexpr const char* kFileName = "settings.reg";
// A separate file carries the lock because each save replaces settings.reg by rename; a lock on
// that file would stay with the old one.
constexpr const char* kLockName = "settings.lock";
// Indexed by RegistryRoot in Serialize, and the index is cast back in Parse, so the order must
// match that enum's values.
constexpr const char* kRootNames[] = {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};

enum ValueType { kString, kDword, kBinary };

// The type decides how data is to be read. An empty name is the key's default value, written as
// '@'.
struct Value {
    CString name;
    ValueType type;
    std::string data; // GBK bytes, 4 little-endian bytes, or raw bytes
};

// Keys form a flat list, not a tree: path holds every component below the root, and a subkey is
// related to its parent only by sharing its leading components.
struct Key {
    RegistryRoot root;
    std::vector<CString> path;
    std::vector<Value> values;
};

using Registry = std::vector<Key>;

// ---- names ---------------------------------------------------------------

bool HasControlChar(const CString& s)
{
    for (int i = 0; i < s.GetLength(); ++i)
        if (static_cast<unsigned char>(s[i]) < 0x20 || s[i] == 0x7F)
            return true;
    return false;
}

// True when conversion to UTF-8 and back loses nothing. Names that fail are refused; string data
// that fails is stored in hex.
bool RoundTrips(const CString& s)
{
    return GbkFromUtf8(Utf8FromGbk(s)) == s;
}

// Splits at real backslashes only: a GBK trail byte may be 0x5C. Empty
// components (doubled or outer backslashes) are dropped.
std::vector<CString> SplitKey(LPCTSTR lpszKey)
{
    std::vector<CString> parts;
    if (!lpszKey)
        return parts;
    const char* const end = lpszKey + std::strlen(lpszKey);
    const char* start = lpszKey;
    // Steps by whole characters, so *p is only ever tested at the first byte of one.
    for (const char* p = lpszKey; p < end; p = gbk::NextChar(p, end)) {
        if (*p == '\\') {
            if (p > start)
                parts.emplace_back(start, static_cast<int>(p - start));
            start = p + 1;
        }
    }
    // The last component has no backslash to close it.
    if (end > start)
        parts.emplace_back(start, static_cast<int>(end - start));
    return parts;
}

bool ValidKeyPath(const std::vector<CString>& path)
{
    if (path.empty())
        return false;
    // Key headers are written without escapes, so a line break in a component would split the
    // header in the file.
    for (const CString& part : path)
        if (HasControlChar(part) || !RoundTrips(part))
            return false;
    return true;
}

bool ValidValueName(LPCTSTR lpszValue)
{
    const CString name(lpszValue);
    return !HasControlChar(name) && RoundTrips(name);
}

// Compares only the first count components. With count set to b's length this asks whether a is b
// itself or lies below it; callers that want an exact match must compare the sizes too.
bool SamePath(const std::vector<CString>& a, const std::vector<CString>& b, std::size_t count)
{
    if (a.size() < count || b.size() < count)
        return false;
    for (std::size_t i = 0; i < count; ++i)
        if (a[i].CompareNoCase(b[i]) != 0)
            return false;
    return true;
}

// The pointer goes into the vector, so a later push_back or erase on reg can leave it dangling.
Key* FindKey(Registry& reg, RegistryRoot root, const std::vector<CString>& path)
{
    for (Key& key : reg)
        if (key.root == root && key.path.size() == path.size() && SamePath(key.path, path, path.size()))
            return &key;
    return nullptr;
}

const Key* FindKey(const Registry& reg, RegistryRoot root, const std::vector<CString>& path)
{
    // The cast is sound because the other overload only reads, and the result is const again.
    return FindKey(const_cast<Registry&>(reg), root, path);
}

Value* FindValue(Key& key, LPCTSTR lpszValue)
{
    // A null name means the default value, the same as "".
    for (Value& v : key.values)
        if (v.name.CompareNoCase(lpszValue ? lpszValue : "") == 0)
            return &v;
    return nullptr;
}

// ---- text form ----------------------------------------------------------

void AppendQuoted(std::string& out, const std::string& utf8)
{
    out += '"';
    // The bytes are taken as unsigned so that UTF-8 bytes from 0x80 up do not compare as below
    // 0x20.
    for (unsigned char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char esc[8];
                // Exactly two digits, since ParseQuoted reads two and takes the next character as
                // plain text.
                std::snprintf(esc, sizeof esc, "\\x%02x", c);
                out += esc;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

void AppendHexList(std::string& out, const std::string& bytes)
{
    // The bytes 0A FF become "0a,ff"; no bytes give an empty list.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(bytes[i]));
        if (i)
            out += ',';
        out += hex;
    }
}

// Writes keys and values in the order they are held, so a load and save keeps the file's order.
// Comments and lines that Parse skipped are not in the registry and are gone after the save.
std::string Serialize(const Registry& reg)
{
    std::string out = "; Velkory settings: the program's registry keys and values.\n";
    for (const Key& key : reg) {
        out += "\n[";
        out += kRootNames[key.root];
        for (const CString& part : key.path) {
            out += '\\';
            out += Utf8FromGbk(part);
        }
        out += "]\n";
        for (const Value& v : key.values) {
            if (v.name.IsEmpty())
                out += '@';
            else
                AppendQuoted(out, Utf8FromGbk(v.name));
            out += '=';
            switch (v.type) {
            case kString: {
                const CString text(v.data.data(), static_cast<int>(v.data.size()));
                // Text that UTF-8 cannot carry unchanged is written as its GBK bytes in hex, which
                // Parse reads back as a string exactly.
                if (RoundTrips(text) && text.GetLength() == static_cast<int>(v.data.size())) {
                    AppendQuoted(out, Utf8FromGbk(text));
                } else {
                    out += "gbk:";
                    AppendHexList(out, v.data);
                }
                break;
            }
            case kDword: {
                // The bytes are copied out in the machine's own order, the mirror of how Parse and
                // SetDword put them in. The value 16 is written as dword:00000010.
                DWORD d = 0;
                std::memcpy(&d, v.data.data(), sizeof d);
                char text[20];
                std::snprintf(text, sizeof text, "dword:%08x", static_cast<unsigned>(d));
                out += text;
                break;
            }
            case kBinary:
                out += "hex:";
                AppendHexList(out, v.data);
                break;
            }
            out += '\n';
        }
    }
    return out;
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

// Parses a quoted text at s[pos] (which is '"'); false when malformed.
bool ParseQuoted(const std::string& s, std::size_t& pos, std::string& out)
{
    ++pos;
    while (pos < s.size()) {
        const char c = s[pos++];
        // Leaves pos just past the closing quote, where Parse looks for the '=' after a name.
        if (c == '"')
            return true;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (pos >= s.size())
            return false;
        const char e = s[pos++];
        switch (e) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            if (pos + 2 > s.size() || HexDigit(s[pos]) < 0 || HexDigit(s[pos + 1]) < 0)
                return false;
            out += static_cast<char>(HexDigit(s[pos]) * 16 + HexDigit(s[pos + 1]));
            pos += 2;
            break;
        }
        default: out += e;
        }
    }
    return false;
}

bool ParseHexList(const std::string& s, std::size_t pos, std::string& out)
{
    // An empty list is valid and gives no bytes. On failure out may already hold some bytes, so
    // the caller must discard it, as Parse does by skipping the line.
    while (pos < s.size()) {
        if (pos + 2 > s.size() || HexDigit(s[pos]) < 0 || HexDigit(s[pos + 1]) < 0)
            return false;
        out += static_cast<char>(HexDigit(s[pos]) * 16 + HexDigit(s[pos + 1]));
        pos += 2;
        if (pos < s.size() && s[pos++] != ',')
            return false;
    }
    return true;
}

// Lines that do not parse are skipped: a damaged file loses those values,
// never the rest.
Registry Parse(const std::string& text)
{
    Registry reg;
    Key* current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            eol = text.size();
        std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;

        if (line[0] == '[') {
            // Cleared first, so that values under a header that does not parse are dropped and do
            // not land in the key before it.
            current = nullptr;
            // The last bracket closes the header, because a component may itself contain ']' and
            // is written unescaped.
            const std::size_t close = line.rfind(']');
            if (close == std::string::npos || close < 1)
                continue;
            // UTF-8 has no byte that looks like a backslash inside a character.
            std::vector<CString> parts;
            std::size_t start = 1;
            // The closing bracket acts as a final separator: "[HKEY_CURRENT_USER\Software\App]"
            // gives three parts, the first of which is the root's name.
            for (std::size_t i = 1; i <= close; ++i) {
                if (i == close || line[i] == '\\') {
                    if (i > start)
                        parts.push_back(GbkFromUtf8(std::string_view(line).substr(start, i - start)));
                    start = i + 1;
                }
            }
            // A root alone is not a key, so every stored path has at least one component.
            if (parts.size() < 2)
                continue;
            int root = -1;
            for (int r = 0; r < 2; ++r)
                if (parts[0].CompareNoCase(kRootNames[r]) == 0)
                    root = r;
            if (root < 0)
                continue;
            parts.erase(parts.begin());
            const auto rootValue = static_cast<RegistryRoot>(root);
            // A key whose header appears twice is continued, not duplicated.
            current = FindKey(reg, rootValue, parts);
            if (!current) {
                reg.push_back(Key{rootValue, parts, {}});
                // Adding a key may move the others in memory, so the pointer is taken after the
                // push.
                current = &reg.back();
            }
            continue;
        }
        if (!current)
            continue;

        std::size_t p = 0;
        std::string name;
        if (line[0] == '@') {
            p = 1;
        } else if (line[0] == '"') {
            if (!ParseQuoted(line, p, name))
                continue;
        } else {
            continue;
        }
        if (p >= line.size() || line[p] != '=')
            continue;
        ++p;
        // Starts as a string, which is why the "gbk:" branch below sets no type.
        Value v{GbkFromUtf8(name), kString, {}};
        if (p < line.size() && line[p] == '"') {
            std::string utf8;
            if (!ParseQuoted(line, p, utf8))
                continue;
            const CString gbkText = GbkFromUtf8(utf8);
            v.data.assign(gbkText.GetString(), static_cast<std::size_t>(gbkText.GetLength()));
        } else if (line.compare(p, 6, "dword:") == 0) {
            const std::string digits = line.substr(p + 6);
            // Eight hex digits fill a DWORD exactly, so the sum below cannot overflow. Fewer are
            // accepted: "dword:1f" is 31.
            if (digits.empty() || digits.size() > 8)
                continue;
            DWORD d = 0;
            bool ok = true;
            for (char c : digits) {
                const int h = HexDigit(c);
                ok = ok && h >= 0;
                d = d * 16 + static_cast<DWORD>(h < 0 ? 0 : h);
            }
            if (!ok)
                continue;
            v.type = kDword;
            v.data.assign(reinterpret_cast<const char*>(&d), sizeof d);
        } else if (line.compare(p, 4, "hex:") == 0) {
            v.type = kBinary;
            if (!ParseHexList(line, p + 4, v.data))
                continue;
        } else if (line.compare(p, 4, "gbk:") == 0) {
            if (!ParseHexList(line, p + 4, v.data))
                continue;
        } else {
            continue;
        }
        // Names are unique within a key without regard to case; a later line replaces the earlier
        // value in its old position.
        if (Value* existing = FindValue(*current, v.name))
            *existing = v;
        else
            current->values.push_back(v);
    }
    return reg;
}

// ---- the file -----------------------------------------------------------

bool MakeFolders(const std::string& folder)
{
    std::string path;
    std::size_t pos = 0;
    // For "/a/b" the first pass yields an empty path and is skipped, then "/a" and "/a/b" are made
    // in turn.
    while (pos <= folder.size()) {
        std::size_t slash = folder.find('/', pos);
        if (slash == std::string::npos)
            slash = folder.size();
        path = folder.substr(0, slash);
        pos = slash + 1;
        if (path.empty())
            continue;
        // A folder that already exists is the normal case. New ones are open to the owner only.
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST is also reported when a plain file has that name, so the end result is checked to be
    // a directory.
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Holds a lock on the store's lock file for its lifetime.
class FileLock {
public:
    // Waits until the lock is granted. The constructor reports no error, so a caller that depends
    // on the lock must ask Held().
    FileLock(const std::string& folder, bool exclusive)
    {
        // Close-on-exec matters because a flock lock belongs to the open file: a program started
        // meanwhile would inherit it and keep the lock alive.
        m_fd = ::open((folder + "/" + kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return;
        int rc;
        do {
            // A signal can interrupt the wait, which is then simply resumed.
            rc = ::flock(m_fd, exclusive ? LOCK_EX : LOCK_SH);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // also releases the lock
    }
    // A copy would close the same descriptor a second time.
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

Registry LoadFile(const std::string& folder)
{
    const std::string path = folder + "/" + kFileName;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // Without a file there are no settings yet, so the registry is empty and queries give their
    // defaults.
    if (!f)
        return {};
    std::string text;
    char buffer[8192];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    std::fclose(f);
    return Parse(text);
}

// Writes a temporary file and renames it over the old one, so a reader opens either the old
// contents or the new, not a half-written mix. The caller must hold the exclusive lock.
bool SaveFile(const std::string& folder, const Registry& reg)
{
    const std::string text = Serialize(reg);
    const std::string path = folder + "/" + kFileName;
    // It lies in the same folder because rename does not work across file systems.
    const std::string temp = path + "." + std::to_string(::getpid()) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        // write may take only part of the text, so the loop goes on from where it stopped.
        const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR)
            continue;
        ok = w > 0;
        if (ok)
            done += static_cast<std::size_t>(w);
    }
    // Flushed before the rename, so that the new name does not come to stand for data that is not
    // yet on disk.
    ok = ok && ::fsync(fd) == 0;
    // close stands first so that it runs even after an earlier failure; the other order would leak
    // the descriptor.
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

Registry LoadShared(const std::string& folder)
{
    // Held() is not asked: when the folder does not exist the lock file cannot be opened, and
    // LoadFile then returns an empty registry. Reading therefore does not create the folder.
    FileLock lock(folder, false);
    return LoadFile(folder);
}

// Runs change on the current contents under the exclusive lock and saves
// when it reports a change. -1: cannot write; 0: nothing changed; 1: saved.
int Modify(const std::string& folder, const std::function<bool(Registry&)>& change)
{
    // Must come before the lock, whose file lives in this folder.
    if (!MakeFolders(folder))
        return -1;
    FileLock lock(folder, true);
    if (!lock.Held())
        return -1;
    // Loaded only once the lock is held; contents read earlier could miss another process's save
    // and then overwrite it.
    Registry reg = LoadFile(folder);
    if (!change(reg))
        return 0;
    return SaveFile(folder, reg) ? 1 : -1;
}

BOOL SetValue(const std::string& folder, RegistryRoot root, LPCTSTR lpszKey, LPCTSTR lpszValue, ValueType type,
              std::string data)
{
    const std::vector<CString> path = SplitKey(lpszKey);
    if (!ValidKeyPath(path) || !ValidValueName(lpszValue))
        return FALSE;
    const int rc = Modify(folder, [&](Registry& reg) {
        // As in the registry, creating a key creates the keys above it, which
        // then outlive the deletion of the key.
        for (std::size_t depth = 1; depth < path.size(); ++depth) {
            // For Software\App\Main this adds Software and Software\App when they are missing; the
            // key itself is handled after the loop.
            const std::vector<CString> parent(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(depth));
            if (!FindKey(reg, root, parent))
                reg.push_back(Key{root, parent, {}});
        }
        // Looked up after the parents are in place, since adding them could have moved it.
        Key* key = FindKey(reg, root, path);
        if (!key) {
            reg.push_back(Key{root, path, {}});
            key = &reg.back();
        }
        // An existing value keeps the spelling of its name and its position, and may change its
        // type.
        if (Value* v = FindValue(*key, lpszValue)) {
            v->type = type;
            v->data = data;
        } else {
            key->values.push_back(Value{CString(lpszValue), type, data});
        }
        // Reports a change even when the data is the same, so each successful call rewrites the
        // file.
        return true;
    });
    return rc > 0;
}

// Returns Modify's code, so callers can tell a value that was not there (0) from a file that could
// not be written (-1).
int DeleteValueIn(const std::string& folder, RegistryRoot root, LPCTSTR lpszKey, LPCTSTR lpszValue)
{
    const std::vector<CString> path = SplitKey(lpszKey);
    return Modify(folder, [&](Registry& reg) {
        Key* key = FindKey(reg, root, path);
        if (!key)
            return false;
        for (auto it = key->values.begin(); it != key->values.end(); ++it) {
            if (it->name.CompareNoCase(lpszValue ? lpszValue : "") == 0) {
                key->values.erase(it);
                // Leaves at once, because the erase has made the loop's iterator invalid.
                return true;
            }
        }
        return false;
    });
}

int DeleteKeyIn(const std::string& folder, RegistryRoot root, LPCTSTR lpszKey)
{
    const std::vector<CString> path = SplitKey(lpszKey);
    // An empty path is a prefix of every path, so without this test the whole root would be
    // deleted.
    if (path.empty())
        return 0;
    return Modify(folder, [&](Registry& reg) {
        const std::size_t before = reg.size();
        // Removes the key and all keys below it. Whole components are compared, so deleting
        // Software\App takes Software\App\Main but leaves Software\Apple.
        std::erase_if(reg, [&](const Key& key) { return key.root == root && SamePath(key.path, path, path.size()); });
        return reg.size() != before;
    });
}

// The result points into reg, so the caller must keep the registry in a variable for as long as it
// uses the value.
const Value* Lookup(const Registry& reg, RegistryRoot root, LPCTSTR lpszKey, LPCTSTR lpszValue)
{
    const Key* key = FindKey(reg, root, SplitKey(lpszKey));
    if (!key)
        return nullptr;
    return FindValue(const_cast<Key&>(*key), lpszValue);
}

} // namespace

CSettingsStore::CSettingsStore(std::string folder) : m_folder(std::move(folder)) {}

// Tries XDG_CONFIG_HOME, then HOME, then the user's home directory from the password database, and
// last the current directory. With HOME=/home/u alone, the result is /home/u/.config/Velkory.
std::string CSettingsStore::DefaultFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Relative values are to be ignored, as the base-directory rules say.
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/Velkory";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    return std::string(home && *home ? home : ".") + "/.config/Velkory";
}

std::string CSettingsStore::GetFolder() const
{
    // An empty folder stands for the default, which is worked out again on each call and so
    // follows the environment.
    return m_folder.empty() ? DefaultFolder() : m_folder;
}

// A value of another type counts as missing; nothing is converted. On FALSE the caller's variable
// is left as it was, and the other queries work the same way.
BOOL CSettingsStore::QueryString(RegistryRoot root, LPCTSTR lpszKey, LPCTSTR lpszValue, CString& strValue) const
{
    const Registry reg = LoadShared(GetFolder());
    const Value* v = Lookup(reg, root, lpszKey, lpszValue);
    if (!v || v->type != kString)
        return FALSE;
    strValue = CString(v->data.data(), static_cast<int>(v->data.size()));
    return TRUE;
}

BOOL CSettingsStore::QueryDword(RegistryRoot root, LPCTSTR lpszKey, LPCTSTR lpszValue, DWORD& dwValue) const
{
    const Registry reg = LoadShared(GetFolder());
    const Value* v = Lookup(reg, root, lpszKey, lpszValue);
    // The size test guards the copy below, which reads exactly four bytes.
    if (!v || v->type != kDword || v->data.size() != sizeof(DWORD))
        return FALSE;
    std::memcpy(&dwValue, v->data.data(), sizeof dwValue);
    return TRUE;
}

BOOL CSettingsStore::QueryBinary(RegistryRoot root, LPCTSTR lpszKey, LPCTSTR lpszValue,
                                 std::vector<BYTE>& data) const
{
    const Registry reg = LoadShared(GetFolder());
    const Value* v = Lookup(reg, root, lpszKey, lpszValue);
    if (!v || v->type != kBinary)
        return FALSE;
    data.assign(v->data.begin(), v->data.end());
    return TRUE;
}

BOOL CSettingsStore::KeyExists(RegistryRoot root, LPCTSTR lpszKey) const
{
    const std::vector<CString> path = SplitKey(lpszKey);
    if (path.empty())
        return FALSE;
    // Matches by prefix, so a key also exists when only a key below it is stored, as a file edited
    // by hand may have it.
    for (const Key& key : LoadShared(GetFolder()))
        if (key.root == root && SamePath(key.path, path, path.size()))
            return TRUE;
    return FALSE;
}

std::vector<CString> CSettingsStore::GetValueNames(RegistryRoot root, LPCTSTR lpszKey) const
{
    std::vector<CString> names;
    const Registry reg = LoadShared(GetFolder());
    // Names come in stored order, with the default value as an empty name. A key that is not found
    // gives an empty list.
    if (const Key* key = FindKey(reg, root, SplitKey(lpszKey)))
        for (const Value& v : key->values)
            names.push_back(v.name);
    return names;
}

BOOL CSettingsStore::SetString(RegistryRoot root, LPCTSTR lpszKey, LPCTSTR lpszValue, LPCTSTR lpszData)
{
    // Null data is stored as an empty string; it does not delete the value.
    return SetValue(GetFolder(), root, lpszKey, lpszValue, kString, lpszData ? lpszData : "");
}

BOOL CSettingsStore::SetDword(RegistryRoot root, LPCTSTR lpszKey, LPCTSTR lpszValue, DWORD dwData)
{
    return SetValue(GetFolder(), root, lpszKey, lpszValue, kDword,
                    std::string(reinterpret_cast<const char*>(&dwData), sizeof dwData));
}

BOOL CSettingsStore::SetBinary(RegistryRoot root, LPCTSTR lpszKey, LPCTSTR lpszValue, const void* pData,
                               UINT nBytes)
{
    if (!pData && nBytes)
        return FALSE;
    return SetValue(GetFolder(), root, lpszKey, lpszValue, kBinary,
                    std::string(static_cast<const char*>(pData), nBytes));
}

BOOL CSettingsStore::DeleteValue(RegistryRoot root, LPCTSTR lpszKey, LPCTSTR lpszValue)
{
    // TRUE only when something was removed and saved, so a value that was not there gives FALSE.
    return DeleteValueIn(GetFolder(), root, lpszKey, lpszValue) > 0;
}

BOOL CSettingsStore::DeleteKey(RegistryRoot root, LPCTSTR lpszKey)
{
    return DeleteKeyIn(GetFolder(), root, lpszKey) > 0;
}

CSettingsStore& GetSettingsStore()
{
    // Built on the first call with the default folder and shared by all callers.
    static CSettingsStore store;
    return store;
}

BOOL ReadRegistryString(RegistryRoot root, LPCTSTR lpszKey, LPCTSTR lpszValue, CString& strValue, DWORD cbMaxData)
{
    CString value;
    if (!GetSettingsStore().QueryString(root, lpszKey, lpszValue, value))
        return FALSE;
    // The limit counts the terminator, so "abc" needs cbMaxData of at least 4; 0 means no limit. A
    // value that is too long is refused, not cut.
    if (cbMaxData != 0 && static_cast<DWORD>(value.GetLength()) + 1 > cbMaxData)
        return FALSE;
    strValue = value;
    return TRUE;
}

CString CProfile::GetSectionKey(LPCTSTR lpszSection) const
{
    CString key("Software");
    // Empty parts are left out together with their backslash: registry key "Acme", no profile name
    // and section "Main" give Software\Acme\Main.
    for (const CString& part : {m_strRegistryKey, m_strProfileName, CString(lpszSection)}) {
        if (!part.IsEmpty()) {
            key += "\\";
            key += part;
        }
    }
    return key;
}

UINT CProfile::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) const
{
    DWORD value = 0;
    if (!Store().QueryDword(HKEY_CURRENT_USER, GetSectionKey(lpszSection), lpszEntry, value))
        return static_cast<UINT>(nDefault);
    // An int written by WriteProfileInt comes back with the same bits, so -1 reads as 0xFFFFFFFF.
    return value;
}

CString CProfile::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) const
{
    CString value;
    // The default covers a missing value or one of another type; a stored empty string is returned
    // as empty.
    if (!Store().QueryString(HKEY_CURRENT_USER, GetSectionKey(lpszSection), lpszEntry, value))
        return CString(lpszDefault);
    return value;
}

BOOL CProfile::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, std::vector<BYTE>& data) const
{
    return Store().QueryBinary(HKEY_CURRENT_USER, GetSectionKey(lpszSection), lpszEntry, data);
}

// On success the caller owns the array and must free it with delete[]. An empty value still gets a
// one-byte array, so the pointer is not null while the count is 0. On failure both outputs are
// null and 0.
BOOL CProfile::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, BYTE** ppData, UINT* pBytes) const
{
    *ppData = nullptr;
    *pBytes = 0;
    std::vector<BYTE> data;
    if (!GetProfileBinary(lpszSection, lpszEntry, data))
        return FALSE;
    *ppData = new BYTE[data.empty() ? 1 : data.size()];
    if (!data.empty())
        std::memcpy(*ppData, data.data(), data.size());
    *pBytes = static_cast<UINT>(data.size());
    return TRUE;
}

BOOL CProfile::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    return Store().SetDword(HKEY_CURRENT_USER, GetSectionKey(lpszSection), lpszEntry, static_cast<DWORD>(nValue));
}

BOOL CProfile::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    // A null entry deletes the section's key with all below it; a null value deletes that one
    // entry. Both call the helpers directly, because the store's own delete methods return FALSE
    // alike for "not there" and "cannot write".
    const CString key = GetSectionKey(lpszSection);
    // Deleting what is not there succeeds; only a file that cannot be
    // written fails.
    if (!lpszEntry)
        return DeleteKeyIn(Store().GetFolder(), HKEY_CURRENT_USER, key) >= 0;
    if (!lpszValue)
        return DeleteValueIn(Store().GetFolder(), HKEY_CURRENT_USER, key, lpszEntry) >= 0;
    return Store().SetString(HKEY_CURRENT_USER, key, lpszEntry, lpszValue);
}

BOOL CProfile::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData, UINT nBytes)
{
    return Store().SetBinary(HKEY_CURRENT_USER, GetSectionKey(lpszSection), lpszEntry, pData, nBytes);
}

CProfile& AfxGetProfile()
{
    // One profile for the whole program, so names set on it affect every later caller.
    static CProfile profile;
    return profile;
}
