/*
 * Finds the size of a stream, putting its position back afterwards, and creates an empty temporary
 * file in the target's folder, ready to be renamed over the target.
 */
#include "imaging/StreamIo.h"

#include <sys/stat.h>
#include <unistd.h>

namespace imaging {

std::int64_t StreamSize(FILE* stream)
{
    struct stat st {};
    const int fd = fileno(stream);
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        return st.st_size;
    // A stream over memory has no descriptor but can be measured by seeking.
    const off_t here = ftello(stream);
    if (here < 0 || fseeko(stream, 0, SEEK_END) != 0)
        return -1;
    const off_t end = ftello(stream);
    if (fseeko(stream, here, SEEK_SET) != 0)
        return -1;
    return end;
}

namespace {

std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

} // namespace

int CreateTempBeside(const std::string& target, std::string& tempPath)
{
    tempPath = DirectoryOf(target) + "/.velkory-image-XXXXXX";
    // mkstemp fills in the X's within tempPath itself and creates the file with mode 0600, hence
    // the fchmod below.
    const int fd = mkstemp(tempPath.data());
    if (fd < 0)
        return -1;
    struct stat st {};
    mode_t mode;
    if (stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // The umask can only be read by setting it; a mask of 022 gives 0666 & ~022 = 0644.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
    return fd;
}

} // namespace imaging
