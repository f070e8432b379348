/*
 * Answers message boxes without a person, hands an input to the program as a path, and folds what
 * a target reads into a global sum. The box and the descriptor last for the whole process. Each
 * write replaces the file's content, so a path from an earlier call then shows the newer input.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/core/MessageBox.h"

namespace fuzz {

namespace {

class SilentMessageBox : public IMessageBox {
public:
    int Show(const CString&, const CString&, UINT type, UINT) override { return DefaultMessageBoxAnswer(type); }
};

volatile std::uint64_t g_sink = 0;

} // namespace

void InstallQuietSeams()
{
    static SilentMessageBox box;
    static const bool installed = (SetMessageBox(&box), true);
    (void)installed;
}

std::string WriteScratchFile(const std::uint8_t* data, std::size_t size)
{
    static const int fd = memfd_create("velkory-fuzz-input", MFD_CLOEXEC);
    if (fd < 0) {
        std::perror("memfd_create");
        std::abort();
    }
    // Without this a shorter input would keep the tail of a longer one.
    if (ftruncate(fd, 0) != 0) {
        std::perror("ftruncate");
        std::abort();
    }
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes would never advance the loop, so it counts as a failure.
        if (n <= 0) {
            std::perror("pwrite");
            std::abort();
        }
        done += static_cast<std::size_t>(n);
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

void Consume(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::uint64_t sum = g_sink;
    for (std::size_t i = 0; i < size; ++i)
        sum = sum * 31 + bytes[i];
    g_sink = sum;
}

void Consume(const std::string& text)
{
    Consume(text.data(), text.size());
}

} // namespace fuzz
