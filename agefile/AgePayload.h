#pragma once
// The payload of an age file: a 16-byte nonce, then the plain text in 64 KiB chunks, each sealed with
// ChaCha20-Poly1305 under a key derived from the file key and the nonce, and a nonce that counts the
// chunks and marks the last one. Chunks stand alone, so slices of them are sealed and opened on
// every core, and written in order.
#include "agefile/AgeStreams.h"
#include "common/FileDescriptors.h"
#include "common/Progress.h"
#include "common/SecureWipe.h"

#include <string>

namespace Age {

// Writes the nonce and everything Input holds, read to its end, in sealed chunks.
void EncryptPayload(TInputStream Input, const std::string& InputName, TAgeOutput& Output, const TSecretBytes& FileKey,
                    const TProgressCallback& OnProgress);
// Reads the nonce and the chunks that follow the header, and writes each chunk's plain text once its tag
// passed; the first chunk that fails, a file cut short or data after the last chunk throws
// EAgeError(DamagedPayload) after the chunks before it were written. SizeAtOpen is the file's size
// for progress (0 when unknown).
void DecryptPayload(TAgeInput& Input, std::uint64_t SizeAtOpen, TAgeOutput& Output, const TSecretBytes& FileKey,
                    const TProgressCallback& OnProgress);

} // namespace Age
