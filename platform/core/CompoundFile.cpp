#include "platform/core/CompoundFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include "platform/core/MemFile.h"
#include "platform/core/TextCodec.h"

namespace {

// How much of a compound file one read from the disk takes.
constexpr std::size_t kReadAhead = 64 * 1024;

constexpr BYTE kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

void InitGsf()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gsf_init();
        // A damaged file is reported by the exception thrown here; the
        // library's own complaints about it would only clutter the terminal.
        const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING |
                                                        G_LOG_LEVEL_MESSAGE);
        for (const char* domain : {"libgsf", "libgsf:msole"})
            g_log_set_handler(domain, levels, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    });
}

// Drops a GObject reference when it goes out of scope.
template <typename T>
class GRef {
public:
    explicit GRef(T* p = nullptr) : m_p(p) {}
    ~GRef()
    {
        if (m_p)
            g_object_unref(m_p);
    }
    GRef(const GRef&) = delete;
    GRef& operator=(const GRef&) = delete;
    T* get() const { return m_p; }
    void reset(T* p)
    {
        if (m_p)
            g_object_unref(m_p);
        m_p = p;
    }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p;
};

[[noreturn]] void ThrowInvalid(LPCTSTR path)
{
    AfxThrowFileException(CFileException::invalidFile, -1, path);
}

[[noreturn]] void ThrowErrno(int err, LPCTSTR path)
{
    CFileException::ThrowOsError(err, path);
}

// A file opened for reading whose descriptor the compound-file reader can
// take over.
class InputFile : public CFile {
public:
    explicit InputFile(LPCTSTR lpszPath)
    {
        CFileException error;
        if (!Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &error))
            throw new CFileException(error);
        m_length = GetLength();
        if (m_length > static_cast<ULONGLONG>(UINT_MAX))
            AfxThrowFileException(CFileException::invalidFile, EFBIG, lpszPath);
    }

    int Descriptor() const { return m_fd; }
    ULONGLONG Length() const { return m_length; }

    // Everything from the current position on.
    std::vector<BYTE> ReadRest()
    {
        std::vector<BYTE> bytes(static_cast<std::size_t>(m_length - std::min(m_length, GetPosition())));
        // The file may have shrunk since its length was taken.
        bytes.resize(Read(bytes.data(), static_cast<UINT>(bytes.size())));
        return bytes;
    }

private:
    ULONGLONG m_length = 0;
};

std::vector<BYTE> ReadWholeFile(LPCTSTR lpszPath)
{
    InputFile file(lpszPath);
    return file.ReadRest();
}

GsfInput* FindContents(GsfInfile* infile)
{
    if (GsfInput* exact = gsf_infile_child_by_name(infile, CCompoundFile::kContentsStream))
        return exact;
    // Stream names in compound files compare without case.
    const int n = gsf_infile_num_children(infile);
    for (int i = 0; i < n; ++i) {
        const char* name = gsf_infile_name_by_index(infile, i);
        if (name && g_ascii_strcasecmp(name, CCompoundFile::kContentsStream) == 0)
            return gsf_infile_child_by_index(infile, i);
    }
    return nullptr;
}

// The "Contents" stream of a compound file read from source (whose
// reference it takes), a file of fileSize bytes.
class ContentsStream {
public:
    ContentsStream(GsfInput* source, ULONGLONG fileSize, LPCTSTR lpszPath) : m_source(source)
    {
        if (!m_source)
            ThrowInvalid(lpszPath);
        GError* err = nullptr;
        m_infile.reset(gsf_infile_msole_new(m_source.get(), &err));
        if (err)
            g_error_free(err);
        if (!m_infile)
            ThrowInvalid(lpszPath);
        m_stream.reset(FindContents(m_infile.get()));
        // A storage named like the stream is not the stream.
        if (!m_stream || (GSF_IS_INFILE(m_stream.get()) && gsf_infile_num_children(GSF_INFILE(m_stream.get())) >= 0))
            ThrowInvalid(lpszPath);
        m_size = gsf_input_size(m_stream.get());
        // Every byte of a stream lies in the file, so a larger size is damage,
        // not something to allocate for.
        if (m_size < 0 || static_cast<ULONGLONG>(m_size) > fileSize)
            ThrowInvalid(lpszPath);
    }

    GsfInput* Get() const { return m_stream.get(); }
    std::size_t Size() const { return static_cast<std::size_t>(m_size); }

private:
    GRef<GsfInput> m_source;
    GRef<GsfInfile> m_infile;
    GRef<GsfInput> m_stream;
    gsf_off_t m_size = 0;
};

// A compound file whose bytes are in memory; the bytes must outlive it.
GsfInput* MemorySource(const std::vector<BYTE>& file)
{
    InitGsf();
    return gsf_input_memory_new(file.data(), static_cast<gsf_off_t>(file.size()), FALSE);
}

// A compound file read from the open file as the reader asks for it, through
// a descriptor of its own, kReadAhead bytes of the disk at a time into the
// buffer, which must outlive the source.
GsfInput* DiskSource(const InputFile& file, char* buffer, LPCTSTR lpszPath)
{
    InitGsf();
    const int fd = ::dup(file.Descriptor());
    if (fd < 0)
        ThrowErrno(errno, lpszPath);
    FILE* stream = ::fdopen(fd, "rb");
    if (stream == nullptr) {
        const int err = errno;
        ::close(fd);
        ThrowErrno(err, lpszPath);
    }
    // The archive reads a few kilobytes at a time; the disk is asked for
    // larger pieces.
    std::setvbuf(stream, buffer, _IOFBF, kReadAhead);
    // The library closes the stream with its input.
    GsfInput* source = gsf_input_stdio_new_FILE(CCompoundFile::kContentsStream, stream, FALSE);
    if (source == nullptr)
        std::fclose(stream);
    return source;
}

std::vector<BYTE> ReadStream(const std::vector<BYTE>& file, LPCTSTR lpszPath)
{
    const ContentsStream stream(MemorySource(file), file.size(), lpszPath);
    std::vector<BYTE> contents(stream.Size());
    if (!contents.empty() && !gsf_input_read(stream.Get(), contents.size(), contents.data()))
        ThrowInvalid(lpszPath);
    return contents;
}

// The "Contents" stream of a compound file as a file to read from: the
// stream's bytes are read from the disk as the reader asks for them, so a
// large file is never held in memory whole.
class StreamSource : public CFile {
public:
    StreamSource(const InputFile& file, LPCTSTR lpszPath)
        : m_readAhead(std::make_unique<char[]>(kReadAhead)),
          m_stream(DiskSource(file, m_readAhead.get(), lpszPath), file.Length(), lpszPath), m_strPath(lpszPath)
    {
    }

    UINT Read(void* lpBuf, UINT nCount) override
    {
        const auto n = static_cast<UINT>(std::min<ULONGLONG>(nCount, GetLength() - GetPosition()));
        if (n != 0 && !gsf_input_read(m_stream.Get(), n, static_cast<guint8*>(lpBuf)))
            ThrowInvalid(m_strPath);
        return n;
    }
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override
    {
        LONGLONG base = 0;
        if (nFrom == current)
            base = static_cast<LONGLONG>(GetPosition());
        else if (nFrom == end)
            base = static_cast<LONGLONG>(GetLength());
        const LONGLONG target = base + lOff;
        if (target < 0 || static_cast<ULONGLONG>(target) > GetLength() ||
            gsf_input_seek(m_stream.Get(), static_cast<gsf_off_t>(target), G_SEEK_SET))
            AfxThrowFileException(CFileException::badSeek, EINVAL, m_strPath);
        return static_cast<ULONGLONG>(target);
    }
    ULONGLONG GetPosition() const override { return static_cast<ULONGLONG>(gsf_input_tell(m_stream.Get())); }
    ULONGLONG GetLength() const override { return m_stream.Size(); }
    void Write(const void*, UINT) override { AfxThrowFileException(CFileException::accessDenied, EBADF, m_strPath); }
    void SetLength(ULONGLONG) override { AfxThrowFileException(CFileException::accessDenied, EBADF, m_strPath); }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

private:
    std::unique_ptr<char[]> m_readAhead; // outlives the stream that reads into it
    ContentsStream m_stream;
    CString m_strPath;
};

// The "Contents" stream of a compound file being written, as a file that
// takes bytes at its end.
class StreamSink : public CFile {
public:
    StreamSink(GsfOutput* stream, LPCTSTR lpszPath) : m_stream(stream), m_strPath(lpszPath) {}

    void Write(const void* lpBuf, UINT nCount) override
    {
        if (nCount != 0 && !gsf_output_write(m_stream, nCount, static_cast<const guint8*>(lpBuf)))
            AfxThrowFileException(CFileException::genericException, -1, m_strPath);
    }
    ULONGLONG GetPosition() const override { return static_cast<ULONGLONG>(gsf_output_tell(m_stream)); }
    ULONGLONG GetLength() const override { return static_cast<ULONGLONG>(gsf_output_size(m_stream)); }
    ULONGLONG Seek(LONGLONG, UINT) override { AfxThrowFileException(CFileException::badSeek, ESPIPE, m_strPath); }
    void SetLength(ULONGLONG) override { AfxThrowFileException(CFileException::genericException, EINVAL, m_strPath); }
    UINT Read(void*, UINT) override { AfxThrowFileException(CFileException::accessDenied, EBADF, m_strPath); }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

private:
    GsfOutput* m_stream;
    CString m_strPath;
};

// The temporary file a save writes, as a stdio stream for the container
// library. Writes go to the descriptor through a large buffer, and the first
// system error is kept, so a full disk is reported as such and not as a
// failure of the library.
class TemporaryStream {
public:
    explicit TemporaryStream(int fd) : m_fd(fd)
    {
        const cookie_io_functions_t functions{nullptr, &TemporaryStream::WriteTo, &TemporaryStream::SeekIn, nullptr};
        m_file = ::fopencookie(this, "w", functions);
        if (m_file)
            ::setvbuf(m_file, nullptr, _IOFBF, kBufferSize);
    }
    ~TemporaryStream()
    {
        if (m_file)
            ::fclose(m_file);
    }
    TemporaryStream(const TemporaryStream&) = delete;
    TemporaryStream& operator=(const TemporaryStream&) = delete;

    FILE* File() const { return m_file; }
    // Writes out the buffer; false when that or any earlier write failed.
    bool Flush() { return m_file && ::fflush(m_file) == 0 && m_error == 0; }
    int Error() const { return m_error; }

private:
    static constexpr std::size_t kBufferSize = 1 << 20;

    static ssize_t WriteTo(void* cookie, const char* buffer, std::size_t size)
    {
        auto* self = static_cast<TemporaryStream*>(cookie);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(self->m_fd, buffer + done, size - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                self->Fail(n < 0 ? errno : ENOSPC);
                return done > 0 ? static_cast<ssize_t>(done) : -1;
            }
            done += static_cast<std::size_t>(n);
        }
        return static_cast<ssize_t>(done);
    }
    static int SeekIn(void* cookie, off64_t* offset, int whence)
    {
        auto* self = static_cast<TemporaryStream*>(cookie);
        const off_t position = ::lseek(self->m_fd, *offset, whence);
        if (position < 0) {
            self->Fail(errno);
            return -1;
        }
        *offset = position;
        return 0;
    }
    void Fail(int error)
    {
        if (m_error == 0)
            m_error = error;
    }

    int m_fd;
    int m_error = 0;
    FILE* m_file = nullptr;
};

// Writes the compound file with its one stream into the temporary file: the
// stream's blocks as writeStream makes them, then the container's tables
// and, going back, its header.
void WriteCompound(int fd, const std::function<void(CFile&)>& writeStream, LPCTSTR lpszPath)
{
    InitGsf();
    TemporaryStream out(fd);
    if (!out.File())
        ThrowErrno(errno != 0 ? errno : ENOMEM, lpszPath);
    // The library reports a failed write without its cause; the stream keeps it.
    const auto fail = [&] {
        if (out.Error() != 0)
            ThrowErrno(out.Error(), lpszPath);
        AfxThrowFileException(CFileException::genericException, -1, lpszPath);
    };
    {
        GRef<GsfOutput> sink(gsf_output_stdio_new_FILE("Contents", out.File(), TRUE));
        if (!sink)
            AfxThrowFileException(CFileException::genericException, ENOMEM, lpszPath);
        GRef<GsfOutfile> outfile(gsf_outfile_msole_new(sink.get()));
        if (!outfile)
            AfxThrowFileException(CFileException::genericException, ENOMEM, lpszPath);
        GRef<GsfOutput> stream(gsf_outfile_new_child(outfile.get(), CCompoundFile::kContentsStream, FALSE));
        if (!stream)
            AfxThrowFileException(CFileException::genericException, ENOMEM, lpszPath);
        StreamSink file(stream.get(), lpszPath);
        try {
            writeStream(file);
        } catch (CFileException* e) {
            // A write the disk refused shows as the library's failure: give its cause.
            if (out.Error() != 0) {
                e->Delete();
                ThrowErrno(out.Error(), lpszPath);
            }
            throw;
        }
        bool ok = gsf_output_close(stream.get());
        // Closing the container closes its sink as well.
        ok = gsf_output_close(GSF_OUTPUT(outfile.get())) && ok;
        if (!ok)
            fail();
    }
    if (!out.Flush())
        fail();
}

// The file a save really replaces: a symbolic link is followed so the link
// stays and its target gets the new contents.
std::string ResolveTarget(const std::string& path)
{
    std::string resolved = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(resolved.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return resolved;
        std::string link(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t n = ::readlink(resolved.c_str(), link.data(), link.size());
        if (n <= 0)
            return resolved;
        link.resize(static_cast<std::size_t>(n));
        if (link[0] != '/') {
            const std::size_t slash = resolved.rfind('/');
            link = (slash == std::string::npos ? std::string() : resolved.substr(0, slash + 1)) + link;
        }
        resolved = link;
    }
    return resolved;
}

// Creates a new file with a name no one else uses, in the target's folder so
// that the final rename cannot cross file systems.
int CreateTemporary(const std::string& folder, const std::string& name, mode_t mode, std::string& temp,
                    LPCTSTR lpszPath)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".%ld.%u.tmp", static_cast<long>(::getpid()), counter++);
        temp = folder + "." + name + suffix;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST && errno != EINTR)
            ThrowErrno(errno, lpszPath);
    }
    ThrowErrno(EEXIST, lpszPath);
}

} // namespace

bool CCompoundFile::HasSignature(const void* data, std::size_t size)
{
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

std::vector<BYTE> CCompoundFile::ReadContents(LPCTSTR lpszPath)
{
    std::vector<BYTE> file = ReadWholeFile(lpszPath);
    if (!HasSignature(file.data(), file.size()))
        return file;
    return ReadStream(file, lpszPath);
}

std::unique_ptr<CFile> CCompoundFile::OpenContents(LPCTSTR lpszPath)
{
    InputFile file(lpszPath);
    BYTE head[sizeof kSignature] = {};
    const UINT got = file.Read(head, sizeof head);
    // The reader of a compound file shares this file's position.
    file.SeekToBegin();
    if (!HasSignature(head, got))
        return std::make_unique<CMemFile>(file.ReadRest());
    return std::make_unique<StreamSource>(file, lpszPath);
}

void CCompoundFile::WriteContents(LPCTSTR lpszPath, const void* data, std::size_t size)
{
    WriteContents(lpszPath, [data, size](CFile& file) {
        const auto* bytes = static_cast<const BYTE*>(data);
        for (std::size_t done = 0; done < size;) {
            const auto n = static_cast<UINT>(std::min<std::size_t>(size - done, 1u << 30));
            file.Write(bytes + done, n);
            done += n;
        }
    });
}

void CCompoundFile::WriteContents(LPCTSTR lpszPath, const std::function<void(CFile&)>& writeStream)
{
    if (!lpszPath || !*lpszPath)
        ThrowErrno(ENOENT, lpszPath);
    std::string path;
    if (!Utf8PathFromGbk(lpszPath, path))
        ThrowErrno(EINVAL, lpszPath);
    const std::string target = ResolveTarget(path);

    mode_t mode = 0;
    bool keepMode = false;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            ThrowErrno(EISDIR, lpszPath);
        mode = st.st_mode & 07777;
        keepMode = true;
    }

    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp;
    const int fd = CreateTemporary(folder, name, keepMode ? mode : 0666, temp, lpszPath);

    try {
        WriteCompound(fd, writeStream, lpszPath);
        // The umask was applied at creation; an existing file's own bits,
        // which may be wider than the umask allows, are copied exactly.
        if (keepMode && ::fchmod(fd, mode) != 0)
            ThrowErrno(errno, lpszPath);
        if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
            ThrowErrno(errno, lpszPath);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (::close(fd) != 0 && errno != EINTR) {
        const int err = errno;
        ::unlink(temp.c_str());
        ThrowErrno(err, lpszPath);
    }

    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        ThrowErrno(err, lpszPath);
    }
    // Make the rename itself durable; a failure here no longer endangers the
    // file, so it is not reported.
    const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}
