#pragma once
// The openssl command line that decrypts a file these components wrote in ECB: `openssl enc -d` with
// the key in hex, as the component schedules it. Its PKCS #7 padding is the one openssl removes by
// default, so every file length, the empty file too, decrypts without -nopad.
#include "ciphers/Blowfish.h"
#include "ciphers/Rijndael.h"

#include <string>
#include <string_view>

namespace Ciphers {

// The command, or why there is none.
struct TOpenSslCommand
{
    std::string Line;              // one line, the key in clear; empty when Refusal is set
    const char* Refusal = nullptr; // one of the messages below
};

// openssl's -K pads or cuts a Blowfish key to 16 bytes, and only some keys schedule as one of those.
inline constexpr const char* kBlowfishKeyNotForOpenSsl =
    "Blowfish: openssl enc takes only 16-byte keys, and this key acts as none of them "
    "(keys of 1, 2, 4, 8 or 16 bytes do)";

// Word as one word for a POSIX shell: left as it is when it holds only characters no shell treats
// specially, single-quoted otherwise (a ' inside as '\'').
[[nodiscard]] std::string ShellWord(std::string_view Word);

} // namespace Ciphers

namespace Rijndael {
// `openssl enc -d -aes-N-ecb -K HEX -in INPUT -out OUTPUT` for the key KeyText folds to at Size.
// KeyText is Windows-1251 bytes; a length the component refuses raises its EKeyError.
[[nodiscard]] Ciphers::TOpenSslCommand OpenSslCommand(std::string_view KeyText, TKeySize Size, std::string_view Input,
                                                      std::string_view Output);
} // namespace Rijndael

namespace Blowfish {
// `openssl enc -d -bf-ecb -provider legacy -provider default -K HEX -in INPUT -out OUTPUT`, where the
// key's schedule repeats every 16 bytes and so equals a 16-byte key's; otherwise the refusal
// kBlowfishKeyNotForOpenSsl. A length the component refuses raises its EKeyError.
[[nodiscard]] Ciphers::TOpenSslCommand OpenSslCommand(std::string_view KeyText, std::string_view Input,
                                                      std::string_view Output);
} // namespace Blowfish
