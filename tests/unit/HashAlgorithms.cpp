// One row per algorithm: init, the pieces through update, final.
#include "HashAlgorithms.h"
#include "Adler.h"
#include "CRC.h"
#include "Gost.h"
#include "HAVAL.h"
#include "MD.h"
#include "RIPEMD.h"
#include "SHA.h"
#include "Tiger.h"

#include <algorithm>

namespace {

// Feeds the pieces through one state block of an algorithm with the usual init, update and final.
template <class TState, void (*Init)(TState&), void (*Update)(TState&, const std::uint8_t*, std::uint32_t),
          void (*Final)(TState&, std::string&)>
std::string DigestOf(const TPieces& pieces)
{
    // The state is default-constructed and gets its starting values only from Init, so Init has to
    // run before the first Update.
    TState s;
    Init(s);
    // Each piece goes to its own Update call, so a message split at odd offsets tests how the
    // algorithm buffers partial blocks between calls. An empty piece list reaches Final with no
    // update at all.
    for (auto p : pieces)
        Update(s, Bytes(p), static_cast<std::uint32_t>(p.size()));
    std::string d;
    Final(s, d);
    return d;
}

// MDUpdate and MDFinal take the compression as an argument. These wrappers fix it as a template
// parameter, so MD4 and MD5 fit the three-function shape that DigestOf expects.
template <TMDTransform Transform>
void MDUpdateWith(TMDState& s, const std::uint8_t* b, std::uint32_t n)
{
    MDUpdate(s, b, n, Transform);
}
template <TMDTransform Transform>
void MDFinalWith(TMDState& s, std::string& d)
{
    MDFinal(s, Transform, d);
}

// Any selector other than 160 starts the 128-bit state. The same selector then picks the
// compression in every update and in the final step.
std::string RipemdDigest(const TPieces& pieces, std::uint16_t selector)
{
    TRIPEMDState s;
    if (selector == 160)
        RMD160Init(s);
    else
        RMD128Init(s);
    for (auto p : pieces)
        RMDUpdate(s, Bytes(p), static_cast<std::uint32_t>(p.size()), selector);
    std::string d;
    RMDFinal(s, selector, d);
    return d;
}

// SHA-1 and SHA-256 share a state block and pick the compression by selector; so do SHA-384 and
// SHA-512 for the digest length.
template <void (*Init)(TSHAState&), std::uint16_t Selector>
std::string ShaDigest(const TPieces& pieces)
{
    // SHAUpdate takes the selector before the length, unlike the other updates, and the length
    // goes in as size_t without a cast.
    TSHAState s;
    Init(s);
    for (auto p : pieces)
        SHAUpdate(s, Bytes(p), Selector, p.size());
    std::string d;
    SHAFinal(s, Selector, d);
    return d;
}

template <void (*Init)(TSHA512State&), std::uint16_t Selector>
std::string Sha512Digest(const TPieces& pieces)
{
    TSHA512State s;
    Init(s);
    // SHA512Update takes no selector, so SHA-384 and SHA-512 differ only in their Init and in the
    // selector given to SHA512Final.
    for (auto p : pieces)
        SHA512Update(s, Bytes(p), p.size());
    std::string d;
    SHA512Final(s, Selector, d);
    return d;
}

// The three Tiger types run one computation and differ in the bits the final step prints.
template <std::uint16_t Bits>
std::string TigerDigestWithPasses(const TPieces& pieces, int passes)
{
    TTigerState s;
    TigerInit(s);
    for (auto p : pieces)
        TigerUpdate(s, Bytes(p), static_cast<std::uint32_t>(p.size()), passes);
    std::string d;
    // The same passes count reaches every update and the final step. Bits reaches only the final
    // step: for example, TigerDigest<128> runs three passes and asks TigerFinal for 128 bits.
    TigerFinal(s, Bits, passes, d);
    return d;
}

template <std::uint16_t Bits>
std::string TigerDigest(const TPieces& pieces)
{
    // Three passes, matching what the header says Digest uses.
    return TigerDigestWithPasses<Bits>(pieces, 3);
}

// The five HAVAL types run one computation and differ in the output size the final step folds to.
template <std::uint32_t Bits>
std::string HavalDigestWithPasses(const TPieces& pieces, int passes)
{
    // The passes count is converted to unsigned once here, so the same value goes to every update
    // and to the final step.
    const auto p = static_cast<std::uint32_t>(passes);
    THavalState s;
    HavalInit(s);
    for (auto piece : pieces)
        HavalUpdate(s, Bytes(piece), static_cast<std::uint32_t>(piece.size()), p);
    std::string d;
    HavalFinal(s, p, Bits, d);
    return d;
}

template <std::uint32_t Bits>
std::string HavalDigest(const TPieces& pieces)
{
    return HavalDigestWithPasses<Bits>(pieces, 3);
}

} // namespace

const std::vector<THashAlgorithm>& HashAlgorithms()
{
    // The function-local static is built once, on the first call, and the returned reference stays
    // valid for the rest of the run. DigestChars is twice the digest's byte count, for example 32
    // for MD5's 16 bytes. Rows without a fourth entry leave DigestWithPasses null, so only the
    // HAVAL and Tiger rows accept a passes count. CRC32 and CRC32B share Init and Final over a
    // bare uint32_t and differ only in the update.
    static const std::vector<THashAlgorithm> algorithms = {
        {"HASH_MD2", 32, DigestOf<TMD2State, MD2Init, MD2Update, MD2Final>},
        {"HASH_MD4", 32, DigestOf<TMDState, MDInit, MDUpdateWith<MD4Transform>, MDFinalWith<MD4Transform>>},
        {"HASH_MD5", 32, DigestOf<TMDState, MDInit, MDUpdateWith<MD5Transform>, MDFinalWith<MD5Transform>>},
        {"HASH_CRC32", 8, DigestOf<std::uint32_t, CRC32Init, CRC32Update, CRC32Final>},
        {"HASH_CRC32B", 8, DigestOf<std::uint32_t, CRC32Init, CRC32bUpdate, CRC32Final>},
        {"HASH_ADLER32", 8, DigestOf<std::uint32_t, Adler32Init, Adler32Update, Adler32Final>},
        {"HASH_GOST", 64, DigestOf<TGostState, GostInit, GostUpdate, GostFinal>},
        {"HASH_HAVAL128", 32, HavalDigest<128>, HavalDigestWithPasses<128>},
        {"HASH_HAVAL160", 40, HavalDigest<160>, HavalDigestWithPasses<160>},
        {"HASH_HAVAL192", 48, HavalDigest<192>, HavalDigestWithPasses<192>},
        {"HASH_HAVAL224", 56, HavalDigest<224>, HavalDigestWithPasses<224>},
        {"HASH_HAVAL256", 64, HavalDigest<256>, HavalDigestWithPasses<256>},
        {"HASH_SHA1", 40, ShaDigest<SHA1Init, 1>},
        {"HASH_SHA256", 64, ShaDigest<SHA256Init, 256>},
        {"HASH_SHA384", 96, Sha512Digest<SHA384Init, 384>},
        {"HASH_SHA512", 128, Sha512Digest<SHA512Init, 512>},
        {"HASH_RIPEMD128", 32, [](const TPieces& pieces) { return RipemdDigest(pieces, 128); }},
        {"HASH_RIPEMD160", 40, [](const TPieces& pieces) { return RipemdDigest(pieces, 160); }},
        {"HASH_TIGER128", 32, TigerDigest<128>, TigerDigestWithPasses<128>},
        {"HASH_TIGER160", 40, TigerDigest<160>, TigerDigestWithPasses<160>},
        {"HASH_TIGER192", 48, TigerDigest<192>, TigerDigestWithPasses<192>},
    };
    return algorithms;
}

const THashAlgorithm* FindHashAlgorithm(std::string_view Name)
{
    const auto& all = HashAlgorithms();
    // Names are compared exactly and the first match is returned. An unknown name gives null.
    const auto it = std::find_if(all.begin(), all.end(), [&](const THashAlgorithm& a) { return a.Name == Name; });
    return it == all.end() ? nullptr : &*it;
}
