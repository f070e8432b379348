#pragma once
// The registry of the original program, kept as a settings file under the
// user's configuration folder ($XDG_CONFIG_HOME/Velkory, else
// ~/.config/Velkory, file "settings.reg"). Keys are named exactly as the
// program names them: a root, then a path of key names separated by '\'
// ("Software\Brindlecove\rudoviro\Settings"), then a value name. Key and
// value names match without regard to ASCII case, as in the registry. Every
// write reloads, changes and replaces the file under a lock, so programs
// sharing the file do not lose each other's changes.
//
// The file is text: "[ROOT\key\path]" headers and "name"=value lines with
// "text", dword:0000002a and hex:01,02 values; text is stored as UTF-8 and
// read back as GBK, and text that would not come back byte for byte is
// stored as its GBK bytes (gbk:c4,e3).

#include <string>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

enum RegistryRoot { HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };

class CSettingsStore {
public:
    // The store of the user's configuration folder, looked up anew on every
    // call, so that a test may point XDG_CONFIG_HOME elsewhere.
    CSettingsStore() = default;
    // The store in the given folder (a UTF-8 path); the folder is created on
    // the first write.
    explicit CSettingsStore(std::string folder);

    // The folder used now, as a UTF-8 path.
    std::string GetFolder() const;
    static std::string DefaultFolder();

    // FALSE when the key or value is missing or the value has another type.
    BOOL QueryString(RegistryRoot root, LPCTSTR lpszKey, LPCTSTR lpszValue, CString& strValue) const;
    BOOL QueryDword(RegistryRoot root, LPCTSTR lpszKey, LPCTSTR lpszValue, DWORD& dwValue) const;
    BOOL QueryBinary(RegistryRoot root, LPCTSTR lpszKey, LPCTSTR lpszValue, std::vector<BYTE>& data) const;
    BOOL KeyExists(RegistryRoot root, LPCTSTR lpszKey) const;
    // The names of the values of a key, in the order they were first written.
    std::vector<CString> GetValueNames(RegistryRoot root, LPCTSTR lpszKey) const;

    // Create the key (and those above it) as needed. An empty value name is
    // the key's default value. FALSE when the file cannot be written, the key
    // path is empty, or a name holds a control character or is not valid GBK.
    BOOL SetString(RegistryRoot root, LPCTSTR lpszKey, LPCTSTR lpszValue, LPCTSTR lpszData);
    BOOL SetDword(RegistryRoot root, LPCTSTR lpszKey, LPCTSTR lpszValue, DWORD dwData);
    BOOL SetBinary(RegistryRoot root, LPCTSTR lpszKey, LPCTSTR lpszValue, const void* pData, UINT nBytes);
    // TRUE when the value or key (with every key below it) existed and is gone.
    BOOL DeleteValue(RegistryRoot root, LPCTSTR lpszKey, LPCTSTR lpszValue);
    BOOL DeleteKey(RegistryRoot root, LPCTSTR lpszKey);

private:
    std::string m_folder; // empty: the user's configuration folder
};

// The store every part of the program shares.
CSettingsStore& GetSettingsStore();

// Reads a text value the way a fixed buffer of cbMaxData bytes receives it:
// when the text and its terminator do not fit, the value counts as
// unreadable and the result is FALSE. cbMaxData 0 means no limit.
BOOL ReadRegistryString(RegistryRoot root, LPCTSTR lpszKey, LPCTSTR lpszValue, CString& strValue,
                        DWORD cbMaxData = 0);

// The application's profile: the values under
// HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>.
class CProfile {
public:
    // Null: the shared store.
    explicit CProfile(CSettingsStore* pStore = nullptr) : m_pStore(pStore) {}

    // The maker's key ("Brindlecove") and the profile name ("rudoviro").
    // Without a maker's key the profile lives directly under "Software".
    void SetRegistryKey(LPCTSTR lpszRegistryKey) { m_strRegistryKey = lpszRegistryKey; }
    void SetProfileName(LPCTSTR lpszProfileName) { m_strProfileName = lpszProfileName; }
    const CString& GetRegistryKey() const { return m_strRegistryKey; }
    const CString& GetProfileName() const { return m_strProfileName; }
    // "Software\<registry key>\<profile name>\<section>".
    CString GetSectionKey(LPCTSTR lpszSection) const;

    // The stored number, or nDefault when the entry is missing or not a number.
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) const;
    // The stored text, or lpszDefault (null: empty) when missing or not text.
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr) const;
    // The stored bytes in a new[] block the caller deletes; FALSE (and null,
    // 0) when missing.
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, BYTE** ppData, UINT* pBytes) const;
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, std::vector<BYTE>& data) const;

    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    // A null entry deletes the whole section; a null value deletes the entry.
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData, UINT nBytes);

private:
    CSettingsStore& Store() const { return m_pStore ? *m_pStore : GetSettingsStore(); }

    CSettingsStore* m_pStore;
    CString m_strRegistryKey;
    CString m_strProfileName;
};

// The profile of the running application.
CProfile& AfxGetProfile();
