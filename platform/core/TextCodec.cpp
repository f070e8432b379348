#include "platform/core/TextCodec.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>

namespace {

// One conversion with its own iconv descriptor. Opening a descriptor costs
// far more than converting a label, so each thread keeps one per direction
// (threads never share state); every run leaves it in its initial state.
class Converter
{
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // unit: the size of one input code unit, skipped on an invalid sequence.
    std::string Run(const char* in, std::size_t inLeft, std::size_t unit)
    {
        std::string out;
        if (m_cd == reinterpret_cast<iconv_t>(-1)) {
            // Without the code page nothing can be trusted beyond ASCII.
            for (std::size_t i = 0; i + unit <= inLeft; i += unit) {
                const auto c = static_cast<unsigned char>(in[i]);
                bool ascii = c < 0x80;
                for (std::size_t k = 1; k < unit; ++k)
                    ascii = ascii && in[i + k] == 0;
                out += ascii ? static_cast<char>(c) : '?';
            }
            return out;
        }
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char buffer[1024];
        auto* src = const_cast<char*>(in);
        while (inLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t rc = iconv(m_cd, &src, &inLeft, &dst, &dstLeft);
            const int error = errno;
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc != static_cast<std::size_t>(-1))
                break;
            if (error == E2BIG)
                continue;
            out += '?';
            if (error != EILSEQ)
                break; // EINVAL: the input ends inside a character
            const std::size_t skip = std::min(unit, inLeft);
            src += skip;
            inLeft -= skip;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        // Flush any shift state the converter still holds.
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        iconv(m_cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        return out;
    }

private:
    iconv_t m_cd;
};

// ASCII is the same bytes in UTF-8 and in GB18030, so a text of ASCII alone
// needs no converter at all.
bool IsAscii(const char* text, std::size_t length)
{
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, sizeof word);
        if ((word & 0x8080808080808080ull) != 0)
            return false;
    }
    for (; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0x80) != 0)
            return false;
    }
    return true;
}

} // namespace

CString GbkFromUtf8(std::string_view utf8)
{
    if (IsAscii(utf8.data(), utf8.size()))
        return CString(utf8.data(), static_cast<int>(utf8.size()));
    thread_local Converter converter("GB18030", "UTF-8");
    const std::string out = converter.Run(utf8.data(), utf8.size(), 1);
    return CString(out.data(), static_cast<int>(out.size()));
}

std::string Utf8FromGbk(const CString& gbk)
{
    if (IsAscii(gbk.GetString(), static_cast<std::size_t>(gbk.GetLength())))
        return std::string(gbk.GetString(), static_cast<std::size_t>(gbk.GetLength()));
    thread_local Converter converter("UTF-8", "GB18030");
    return converter.Run(gbk.GetString(), static_cast<std::size_t>(gbk.GetLength()), 1);
}

CString GbkFromUtf16(const char16_t* text, std::size_t length)
{
    if (text == nullptr || length == 0)
        return CString();
    if (std::all_of(text, text + length, [](char16_t unit) { return unit < 0x80; })) {
        CString narrow;
        char* out = narrow.GetBufferSetLength(static_cast<int>(length));
        for (std::size_t i = 0; i < length; ++i)
            out[i] = static_cast<char>(text[i]);
        return narrow;
    }
    const char* order = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
    thread_local Converter converter("GB18030", order);
    const std::string out =
        converter.Run(reinterpret_cast<const char*>(text), length * sizeof(char16_t), sizeof(char16_t));
    return CString(out.data(), static_cast<int>(out.size()));
}
