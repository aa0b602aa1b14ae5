#pragma once
// PKCS #7 padding of the last block of a file: p bytes of value p, 1 <= p <= the block size, so
// that every plain text, an empty one too, ends in padding that says its own length.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace Ciphers {

// Pads the Count bytes from Data to whole blocks of BlockSize and returns the padded length; Data
// has room for BlockSize bytes after Count.
std::size_t AppendPadding(std::uint8_t* Data, std::size_t Count, std::size_t BlockSize);

// The length without the padding of the Total decrypted bytes from Data (Total >= BlockSize), or
// nothing when the last block does not end in valid padding. A wrong key leaves random bytes there,
// which almost never pass.
std::optional<std::size_t> UnpaddedLength(const std::uint8_t* Data, std::size_t Total, std::size_t BlockSize);

} // namespace Ciphers
