#pragma once
// Passphrases of age files: the first line of a file, for scripts, or typed on the terminal with its
// echo off; never an argument, which every user can read in the process list.
#include "cli/Cli.h"
#include "common/SecureWipe.h"

#include <cstddef>
#include <optional>
#include <string>

// A longer first line of a passphrase file is refused unread; a terminal line stops there anyway.
inline constexpr std::size_t kMaxPassphraseLength = 4096;

// What a passphrase is asked for: one that encrypts is typed twice.
enum class TPassphraseUse { Encrypt, Decrypt };

// File's first line without its line break (LF or CR LF) when File is given: "-" is standard input,
// and a FIFO is read once. Otherwise typed on the controlling terminal (/dev/tty), its echo off, after
// a prompt on the terminal; with no terminal that is a usage error naming --passphrase-file. The
// bytes are used as they are, as age uses them. For Encrypt, two different entries fail (Exception);
// an empty first entry is returned unconfirmed, for the engine to refuse.
TSecretBytes ReadPassphrase(const std::optional<std::string>& File, TPassphraseUse Use, const TCliContext& Io);
