// The age header on any bytes: it is refused only with the engine's own error, and a header it takes
// is canonical: written again from what was parsed, it is the same text the MAC covers. The stanzas
// it takes are then tried with a key and a passphrase, which must fail or open just as cleanly.
#include "agefile/AgeFile.h"
#include "agefile/AgeRecipients.h"
#include "agefile/AgeStreams.h"
#include "fuzz/FuzzSupport.h"

#include <sys/mman.h>

namespace {

const Age::TDecryption& Decryption()
{
    static const Age::TDecryption decryption = [] {
        Age::TDecryption d;
        d.Identities.push_back(Age::TIdentity::Generate());
        d.AskPassphrase = [] { return TSecretBytes("passphrase"); };
        d.MaxScryptLogN = 4; // a fuzzer's input must not ask for seconds of work
        return d;
    }();
    return decryption;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const int fd = ::memfd_create("age-header", 0);
    Check(fd >= 0 && ::write(fd, Data, Size) == static_cast<ssize_t>(Size), "cannot stage the input");
    ::lseek(fd, 0, SEEK_SET);
    try {
        Age::TAgeInput input({fd, Size}, "input");
        const Age::THeader header = Age::ReadHeader(input);
        Check(Age::HeaderMacInput(header.Stanzas) == header.MacInput, "a header taken that is not written so");
        if (Age::AgeKindOf(AsText(Data, Size)) == Age::TAgeKind::Binary)
            Check(AsText(Data, Size).starts_with(header.MacInput), "the MAC covers other bytes than the header's");
        Age::UnwrapFileKey(header.Stanzas, Decryption());
    } catch (const Age::EAgeError&) {
    }
    ::close(fd);
    return 0;
}
