#pragma once
// The file job both block ciphers share, whatever their core: the refusal and the opening of both
// files, the input in slices (ciphers/FileSlices.h) with PKCS #7 padding of the last block, the check
// for an input cut while it was read, and the commit of the output. A cipher gives its block size, its
// texts, the thrower of its own file error type and the work on one slice's blocks under its mode.
#include "ciphers/FileSlices.h"
#include "common/AtomicOutput.h"
#include "common/FileDescriptors.h"
#include "common/Progress.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Ciphers {

struct TCipherMessages
{
    const char* KeyNotSet;
    const char* IVNotSet;
    const char* InputNotFound;     // the input's name reaches no file
    const char* CouldNotOpenInput; // it reaches one that cannot be read: a folder, a FIFO, no permission
    const char* CouldNotOpenOutput;
    const char* ErrorWritingOutput;
    const char* ErrorReadingInput;
    const char* SameFile;          // input and output reach one file
    const char* NotWholeBlocks;    // a cipher text that is empty or not a whole number of blocks
    const char* WrongKeyOrDamaged; // a cipher text whose last block does not decrypt to valid padding
    const char* OutsideBuffer;     // a byte count that is not whole blocks within the data buffer
};

// The largest block a cipher may have.
inline constexpr std::size_t kMaxBlockSize = 16;

// Raises the cipher's own file error with Message and the system's words for the cause (empty when
// there is none); it never returns.
using TRaiseFileError = void (*)(const char* Message, std::string Reason);

// Encrypts or decrypts the Count bytes from Data in place under the cipher's mode; Count is a whole
// number of blocks. Called once per slice; for independent slices from several threads at once.
using TSliceTransform = std::function<void(std::uint8_t* Data, std::size_t Count)>;

// One file job of one cipher.
struct TBlockFileJob
{
    std::size_t BlockSize; // at most kMaxBlockSize, a divisor of kSliceSize
    const TCipherMessages& Messages;
    TRaiseFileError RaiseFileError;
    TSliceOrder Order; // Independent for ECB: its blocks stand alone
    TSliceTransform Transform;
    const TProgressCallback& OnProgress;

    // Refuses a missing input or an output that reaches the input, opens both, then runs the stream
    // function between them. Output appears only when the whole job succeeded.
    void EncryptFile(const std::string& Input, const std::string& Output) const;
    void DecryptFile(const std::string& Input, const std::string& Output) const;

    // Encrypts everything Input holds, read to its end whatever its size said, into Output: the cipher
    // text alone, BlockSize * (L / BlockSize + 1) bytes for L plain bytes. Commits Output once every
    // block is written; on any failure Output is left uncommitted.
    void EncryptStream(TInputStream Input, TOutputFile& Output) const;
    // Decrypts Input into Output and commits it. The input must be a whole, non-zero number of blocks
    // and its last block must decrypt to valid padding, which is checked however the input ends;
    // nothing is committed before it passes.
    void DecryptStream(TInputStream Input, TOutputFile& Output) const;
};

// Opens a job's input, or raises Messages.InputNotFound or CouldNotOpenInput with the reason.
TInputFile OpenJobInput(const std::string& Input, const TCipherMessages& Messages, TRaiseFileError RaiseFileError);
// Opens a job's output, or raises Messages.CouldNotOpenOutput with the reason.
TOutputFile CreateJobOutput(const std::string& Output, const TCipherMessages& Messages, TRaiseFileError RaiseFileError);

} // namespace Ciphers
