// Pkcs7Padding.cpp: the padding appended and checked, the one place that knows its form.
#include "ciphers/Pkcs7Padding.h"

#include <algorithm>

namespace Ciphers {

std::size_t AppendPadding(std::uint8_t* Data, std::size_t Count, std::size_t BlockSize)
{
    const std::size_t p = BlockSize - Count % BlockSize;
    std::fill_n(Data + Count, p, static_cast<std::uint8_t>(p));
    return Count + p;
}

std::optional<std::size_t> UnpaddedLength(const std::uint8_t* Data, std::size_t Total, std::size_t BlockSize)
{
    const std::uint8_t p = Data[Total - 1];
    const bool valid =
        p >= 1 && p <= BlockSize && std::all_of(Data + Total - p, Data + Total, [p](std::uint8_t b) { return b == p; });
    if (!valid)
        return std::nullopt;
    return Total - p;
}

} // namespace Ciphers
