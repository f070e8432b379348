/*
 * Puts a file object over a POSIX descriptor and turns system errors into thrown CFileException
 * pointers. GBK paths pass through Utf8PathFromGbk before they reach a system call, and errno
 * values pass through OsErrorToException. A negative m_fd means closed: Open sets the descriptor,
 * Close and Abort reset it. On a closed file, reading, writing, seeking and the length calls throw
 * invalidFile, while Flush, Close and Abort do nothing. Read, Write and Seek share the position
 * the system keeps for the descriptor.
 */
#include "platform/core/File.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/TextCodec.h"

namespace {

const char* CauseText(int cause)
{
    switch (cause) {
    case CFileException::none: return "no error";
    case CFileException::fileNotFound: return "file not found";
    case CFileException::badPath: return "bad path";
    case CFileException::tooManyOpenFiles: return "too many open files";
    case CFileException::accessDenied: return "access denied";
    case CFileException::invalidFile: return "invalid file";
    case CFileException::removeCurrentDir: return "cannot remove the current folder";
    case CFileException::directoryFull: return "directory full";
    case CFileException::badSeek: return "bad seek";
    case CFileException::hardIO: return "hardware error";
    case CFileException::sharingViolation: return "sharing violation";
    case CFileException::lockViolation: return "lock violation";
    case CFileException::diskFull: return "disk full";
    case CFileException::endOfFile: return "end of file";
    default: return "file error";
    }
}

} // namespace

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName ? lpszFileName : "")
{
}

// Several errors share one cause, for instance EISDIR and EROFS both become accessDenied, so
// callers that need the exact reason must look at m_lOsError. Unlisted values become
// genericException.
int CFileException::OsErrorToException(LONG lOsError)
{
    switch (lOsError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: return sharingViolation;
    case ESPIPE:
    case EOVERFLOW: return badSeek;
    case EIO: return hardIO;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    default: return genericException;
    }
}

void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName)
{
    throw new CFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

BOOL CFileException::GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0)
        return FALSE;
    // Gives text such as "a.prj: file not found". snprintf cuts a longer text to the buffer and
    // still terminates it.
    std::snprintf(lpszError, nMaxError, "%s: %s", m_strFileName.GetString(), CauseText(m_cause));
    return TRUE;
}

BOOL Utf8PathFromGbk(LPCTSTR lpszPath, std::string& utf8)
{
    const CString path(lpszPath);
    if (path.IsEmpty())
        return FALSE;
    // Bytes that are not GBK do not survive the way to UTF-8 and back, so a differing result
    // exposes them. The output is assigned only on success and otherwise keeps its old value.
    std::string converted = Utf8FromGbk(path);
    if (GbkFromUtf8(converted) != path)
        return FALSE;
    utf8 = std::move(converted);
    return TRUE;
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}

CFile::CFile() = default;

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    // The stack object only collects the error; a heap copy is thrown because the catcher ends it
    // with Delete().
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        throw new CFileException(error);
}

CFile::~CFile()
{
    // The result is dropped since a destructor must not throw; a writer that needs to know of
    // closing errors calls Close first.
    if (m_fd >= 0)
        ::close(m_fd);
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Reopening drops the earlier file without reporting an error from its close.
    if (m_fd >= 0)
        Abort();
    m_strFileName = lpszFileName ? lpszFileName : "";

    int flags = O_CLOEXEC;
    // The access mode is the low two bits, and modeRead is 0, so it cannot be tested as a flag.
    // modeCreate | modeReadWrite | shareExclusive is 0x1012, whose low bits give 2, read and
    // write.
    switch (nOpenFlags & 0x3) {
    case modeRead: flags |= O_RDONLY; break;
    case modeWrite: flags |= O_WRONLY; break;
    default: flags |= O_RDWR; break;
    }
    // An existing file is emptied unless modeNoTruncate is given too; without modeCreate that flag
    // has no effect.
    if (nOpenFlags & modeCreate) {
        flags |= O_CREAT;
        if (!(nOpenFlags & modeNoTruncate))
            flags |= O_TRUNC;
    }

    auto fail = [&](int err) {
        if (pError) {
            pError->m_cause = CFileException::OsErrorToException(err);
            pError->m_lOsError = err;
            pError->m_strFileName = m_strFileName;
        }
        return FALSE;
    };

    // Tested apart from the conversion, which fails for empty and for invalid text alike: an empty
    // name reports fileNotFound, an unconvertible one badPath.
    if (m_strFileName.IsEmpty())
        return fail(ENOENT);
    std::string path;
    if (!Utf8PathFromGbk(m_strFileName, path))
        return fail(EINVAL);

    // A directory is refused before anything could truncate or create.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return fail(EISDIR);

    int fd;
    // A signal can interrupt the open before it finishes, so it is tried again. m_fd is set only
    // after success, which leaves the object closed when Open fails.
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(errno);
    m_fd = fd;
    return TRUE;
}

void CFile::ThrowErrno(int err) const
{
    CFileException::ThrowOsError(err, m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    auto* out = static_cast<char*>(lpBuf);
    UINT done = 0;
    // The system may deliver less than asked, so reading goes on until the count is met or 0 marks
    // the end. Asking for 100 bytes with 60 left returns 60.
    while (done < nCount) {
        const ssize_t n = ::read(m_fd, out + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    const auto* in = static_cast<const char*>(lpBuf);
    UINT done = 0;
    // A short write continues where it stopped: after 1000 of 4096 bytes, the next call offers the
    // remaining 3096. If a later call throws, the earlier bytes have already been written.
    while (done < nCount) {
        const ssize_t n = ::write(m_fd, in + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        // No progress without an error would keep the loop running forever, so it is reported as a
        // full disk.
        if (n == 0)
            AfxThrowFileException(CFileException::diskFull, ENOSPC, m_strFileName);
        done += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    int whence = SEEK_SET;
    if (nFrom == current)
        whence = SEEK_CUR;
    else if (nFrom == end)
        whence = SEEK_END;
    else if (nFrom != begin)
        AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
    const off_t pos = ::lseek(m_fd, static_cast<off_t>(lOff), whence);
    // Every failed seek gets the cause badSeek, with the real errno kept beside it. A position
    // past the end is no error for a regular file.
    if (pos < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetPosition() const
{
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    // Moving by 0 from the current position only asks where it is.
    const off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0)
        ThrowErrno(errno);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const
{
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        ThrowErrno(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    // off_t is signed, so a larger value would not survive the cast below.
    if (dwNewLen > static_cast<ULONGLONG>(std::numeric_limits<off_t>::max()))
        AfxThrowFileException(CFileException::badSeek, EFBIG, m_strFileName);
    // Growing fills the new part with zeros; the current position does not move either way.
    if (::ftruncate(m_fd, static_cast<off_t>(dwNewLen)) != 0)
        ThrowErrno(errno);
}

void CFile::Flush()
{
    if (m_fd < 0)
        return;
    // EINVAL and EROFS mean that the descriptor does not support syncing, as with a pipe, and are
    // not treated as lost data.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        ThrowErrno(errno);
}

void CFile::Close()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    // Reset before closing, so that when this throws, the destructor does not close the same
    // number again, which another file may have received by then. On Linux the descriptor is
    // released even after EINTR, so the close is not repeated.
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowErrno(errno);
}

void CFile::Abort()
{
    // Close errors are ignored, which lets a catch block call this without raising a second
    // exception. A repeated call does nothing.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

CString CFile::GetFileName() const
{
    const char* s = m_strFileName.GetString();
    const char* name = s;
    // Only '/' separates folders here; a GBK trail byte may be 0x5C, so
    // backslashes are never taken as separators.
    for (const char* p = s; *p; ++p)
        if (*p == '/')
            name = p + 1;
    return CString(name);
}

CString CFile::GetFileTitle() const
{
    const CString name = GetFileName();
    const char* s = name.GetString();
    // A GBK trail byte is never 0x2E, so a byte search for the dot cannot hit half a character.
    // "a.tar.gz" gives "a.tar"; ".prj" has its only dot in front and is returned whole.
    const char* dot = std::strrchr(s, '.');
    if (!dot || dot == s)
        return name;
    return CString(s, static_cast<int>(dot - s));
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName)
{
    std::string from;
    std::string to;
    if (!Utf8PathFromGbk(lpszOldName, from))
        CFileException::ThrowOsError(EINVAL, lpszOldName);
    if (!Utf8PathFromGbk(lpszNewName, to))
        CFileException::ThrowOsError(EINVAL, lpszNewName);
    // An existing file under the new name is replaced in one step. An error from this call carries
    // the old name, even when the new one caused it.
    if (::rename(from.c_str(), to.c_str()) != 0)
        CFileException::ThrowOsError(errno, lpszOldName);
}

void CFile::Remove(LPCTSTR lpszFileName)
{
    std::string path;
    if (!Utf8PathFromGbk(lpszFileName, path))
        CFileException::ThrowOsError(EINVAL, lpszFileName);
    // Only the name goes away at once; a descriptor still open on the file can go on using its
    // data.
    if (::unlink(path.c_str()) != 0)
        CFileException::ThrowOsError(errno, lpszFileName);
}
