#pragma once
// A fresh folder under the system's temporary folder, removed with
// everything in it when the object goes away.

#include <filesystem>
#include <string>

#include "platform/core/String.h"

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The path of an entry in the folder, as GBK text for the program's own
    // file functions; the name is GBK too.
    CString Gbk(const CString& name) const;

private:
    std::filesystem::path m_path;
};
