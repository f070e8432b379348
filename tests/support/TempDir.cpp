/*
 * Makes a uniquely named folder and deletes its tree on destruction, giving paths to tests as
 * UTF-8 or GBK.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "platform/core/TextCodec.h"

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velkory-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
    // afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir()
{
    // The error code overloads report failures here instead of throwing out of the destructor.
    std::error_code ec;
    // Tests may leave read-only folders behind; give them back first.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // The rights must be added before the iterator advances, since advancing is what opens
        // this folder.
        if (it->is_directory(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(m_path, ec);
}

CString TempDir::Gbk(const CString& name) const
{
    CString path = GbkFromUtf8(m_path.string());
    path += "/";
    path += name;
    return path;
}
