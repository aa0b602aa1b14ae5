// CryptoAPI.cpp: the one table of hash types and the init, update and final steps that dispatch
// through it. The file helpers are in CryptoAPIFiles.cpp.
#include "hash/CryptoAPI.h"

#include "hash/Adler.h"
#include "hash/CRC.h"
#include "hash/Gost.h"
#include "hash/HAVAL.h"
#include "hash/MD.h"
#include "hash/RIPEMD.h"
#include "hash/SHA.h"
#include "hash/Tiger.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <variant>

struct THashState
{
    std::uint32_t HashType; // the type it was made for: a context whose HashType changed since is invalid
    std::variant<TMD2State, TMDState, TSHAState, TSHA512State, TRIPEMDState, std::uint32_t, TTigerState, THavalState,
                 TGostState>
        Block;
};

void THashStateDeleter::operator()(THashState* State) const
{
    delete State;
}

namespace {

struct THashKind
{
    THashTypeInfo Info;
    void (*Init)(THashState& State);
    void (*Update)(THashState& State, const std::uint8_t* Buffer, std::uint32_t Length, std::int32_t Passes);
    void (*Final)(THashState& State, std::int32_t Passes, std::string& Digest);
};

template <class T>
T& As(THashState& State)
{
    return std::get<T>(State.Block);
}

// Init, update and final of an algorithm that takes no passes.
template <class T, void (*Init)(T&), void (*Update)(T&, const std::uint8_t*, std::uint32_t),
          void (*Final)(T&, std::string&)>
constexpr THashKind Plain(std::uint32_t Id, std::string_view Name, std::size_t DigestChars)
{
    return {{Id, Name, DigestChars, false},
            [](THashState& s) { Init(s.Block.template emplace<T>()); },
            [](THashState& s, const std::uint8_t* b, std::uint32_t n, std::int32_t) { Update(As<T>(s), b, n); },
            [](THashState& s, std::int32_t, std::string& d) { Final(As<T>(s), d); }};
}

template <TMDTransform Transform>
constexpr THashKind MdKind(std::uint32_t Id, std::string_view Name)
{
    return {{Id, Name, 32, false},
            [](THashState& s) { MDInit(s.Block.emplace<TMDState>()); },
            [](THashState& s, const std::uint8_t* b, std::uint32_t n, std::int32_t) {
                MDUpdate(As<TMDState>(s), b, n, Transform);
            },
            [](THashState& s, std::int32_t, std::string& d) { MDFinal(As<TMDState>(s), Transform, d); }};
}

template <void (*Init)(TSHAState&), std::uint16_t Selector>
constexpr THashKind ShaKind(std::uint32_t Id, std::string_view Name, std::size_t DigestChars)
{
    return {{Id, Name, DigestChars, false},
            [](THashState& s) { Init(s.Block.emplace<TSHAState>()); },
            [](THashState& s, const std::uint8_t* b, std::uint32_t n, std::int32_t) {
                SHAUpdate(As<TSHAState>(s), b, Selector, n);
            },
            [](THashState& s, std::int32_t, std::string& d) { SHAFinal(As<TSHAState>(s), Selector, d); }};
}

template <void (*Init)(TSHA512State&), std::uint16_t Selector>
constexpr THashKind Sha512Kind(std::uint32_t Id, std::string_view Name, std::size_t DigestChars)
{
    return {{Id, Name, DigestChars, false},
            [](THashState& s) { Init(s.Block.emplace<TSHA512State>()); },
            [](THashState& s, const std::uint8_t* b, std::uint32_t n, std::int32_t) {
                SHA512Update(As<TSHA512State>(s), b, n);
            },
            [](THashState& s, std::int32_t, std::string& d) { SHA512Final(As<TSHA512State>(s), Selector, d); }};
}

template <void (*Init)(TRIPEMDState&), std::uint16_t Selector>
constexpr THashKind RipemdKind(std::uint32_t Id, std::string_view Name, std::size_t DigestChars)
{
    return {{Id, Name, DigestChars, false},
            [](THashState& s) { Init(s.Block.emplace<TRIPEMDState>()); },
            [](THashState& s, const std::uint8_t* b, std::uint32_t n, std::int32_t) {
                RMDUpdate(As<TRIPEMDState>(s), b, n, Selector);
            },
            [](THashState& s, std::int32_t, std::string& d) { RMDFinal(As<TRIPEMDState>(s), Selector, d); }};
}

// HAVAL's own unit reads Passes unsigned; a negative count must mean "fewest", not "most".
constexpr std::uint32_t HavalPasses(std::int32_t Passes)
{
    return static_cast<std::uint32_t>(std::clamp(Passes, 3, 5));
}

template <std::uint32_t Bits>
constexpr THashKind HavalKind(std::uint32_t Id, std::string_view Name)
{
    return {
        {Id, Name, Bits / 4, true},
        [](THashState& s) { HavalInit(s.Block.emplace<THavalState>()); },
        [](THashState& s, const std::uint8_t* b, std::uint32_t n, std::int32_t p) {
            HavalUpdate(As<THavalState>(s), b, n, HavalPasses(p));
        },
        [](THashState& s, std::int32_t p, std::string& d) { HavalFinal(As<THavalState>(s), HavalPasses(p), Bits, d); }};
}

template <std::uint16_t Bits>
constexpr THashKind TigerKind(std::uint32_t Id, std::string_view Name)
{
    return {{Id, Name, Bits / 4, true},
            [](THashState& s) { TigerInit(s.Block.emplace<TTigerState>()); },
            [](THashState& s, const std::uint8_t* b, std::uint32_t n, std::int32_t p) {
                TigerUpdate(As<TTigerState>(s), b, n, p);
            },
            [](THashState& s, std::int32_t p, std::string& d) { TigerFinal(As<TTigerState>(s), Bits, p, d); }};
}

// One row per hash type, in identifier order. HashInit, HashUpdate, HashFinal, EnumHashTypes and
// FindHashTypeInfo read nothing else.
constexpr THashKind kHashKinds[] = {
    Plain<TMD2State, MD2Init, MD2Update, MD2Final>(HASH_MD2, "HASH_MD2", 32),
    MdKind<MD4Transform>(HASH_MD4, "HASH_MD4"),
    MdKind<MD5Transform>(HASH_MD5, "HASH_MD5"),
    Plain<std::uint32_t, CRC32Init, CRC32Update, CRC32Final>(HASH_CRC32, "HASH_CRC32", 8),
    Plain<std::uint32_t, CRC32Init, CRC32bUpdate, CRC32Final>(HASH_CRC32B, "HASH_CRC32B", 8),
    Plain<std::uint32_t, Adler32Init, Adler32Update, Adler32Final>(HASH_ADLER32, "HASH_ADLER32", 8),
    Plain<TGostState, GostInit, GostUpdate, GostFinal>(HASH_GOST, "HASH_GOST", 64),
    HavalKind<128>(HASH_HAVAL128, "HASH_HAVAL128"),
    HavalKind<160>(HASH_HAVAL160, "HASH_HAVAL160"),
    HavalKind<192>(HASH_HAVAL192, "HASH_HAVAL192"),
    HavalKind<224>(HASH_HAVAL224, "HASH_HAVAL224"),
    HavalKind<256>(HASH_HAVAL256, "HASH_HAVAL256"),
    ShaKind<SHA1Init, 1>(HASH_SHA1, "HASH_SHA1", 40),
    ShaKind<SHA256Init, 256>(HASH_SHA256, "HASH_SHA256", 64),
    Sha512Kind<SHA384Init, 384>(HASH_SHA384, "HASH_SHA384", 96),
    Sha512Kind<SHA512Init, 512>(HASH_SHA512, "HASH_SHA512", 128),
    TigerKind<128>(HASH_TIGER128, "HASH_TIGER128"),
    TigerKind<160>(HASH_TIGER160, "HASH_TIGER160"),
    TigerKind<192>(HASH_TIGER192, "HASH_TIGER192"),
    RipemdKind<RMD128Init, 128>(HASH_RIPEMD128, "HASH_RIPEMD128", 32),
    RipemdKind<RMD160Init, 160>(HASH_RIPEMD160, "HASH_RIPEMD160", 40),
};
static_assert(std::size(kHashKinds) == 21 && kHashKinds[0].Info.HashType == HASH_MD2);
static_assert(
    [] {
        for (std::size_t i = 0; i < std::size(kHashKinds); ++i)
            if (kHashKinds[i].Info.HashType != HASH_MD2 + i)
                return false;
        return true;
    }(),
    "rows in identifier order, none missing");

const THashKind* FindKind(std::uint32_t HashType)
{
    const std::uint32_t row = HashType - HASH_MD2; // ids below HASH_MD2 wrap to large rows
    return row < std::size(kHashKinds) ? &kHashKinds[row] : nullptr;
}

constexpr const char* kErrorTexts[] = {"No error",
                                       "Unknown hash type",
                                       "Hash context is null",
                                       "Invalid hash context",
                                       "Could not read file",
                                       "Could not open file",
                                       "Hash test failed"};

} // namespace

int HashInit(THashContext* Context, std::uint32_t HashType)
{
    if (!Context)
        return HASH_NILCONTEXT;
    Context->HashType = HashType;
    const THashKind* kind = FindKind(HashType);
    if (!kind)
        return HASH_UNKNOWNTYPE;
    Context->State.reset(new THashState{HashType, {}});
    kind->Init(*Context->State);
    if (kind->Info.TakesPasses)
        Context->Passes = 3;
    return HASH_NOERROR;
}

int HashUpdate(THashContext* Context, const void* Buffer, std::uint32_t Length)
{
    if (!Context)
        return HASH_NILCONTEXT;
    if (!Context->State)
        return HASH_INVALIDCONTEXT;
    const THashKind* kind = FindKind(Context->HashType);
    if (!kind)
        return HASH_UNKNOWNTYPE;
    // Another valid type would read the state block as a different algorithm's.
    if (Context->State->HashType != Context->HashType)
        return HASH_INVALIDCONTEXT;
    if (Length > 0) // every algorithm leaves its digest alone for an empty piece
        kind->Update(*Context->State, static_cast<const std::uint8_t*>(Buffer), Length, Context->Passes);
    return HASH_NOERROR;
}

int HashFinal(THashContext* Context, std::string& Digest)
{
    if (!Context)
        return HASH_NILCONTEXT;
    const THashKind* kind = FindKind(Context->HashType);
    if (!kind)
        return HASH_UNKNOWNTYPE;
    if (!Context->State || Context->State->HashType != Context->HashType)
        return HASH_INVALIDCONTEXT;
    kind->Final(*Context->State, Context->Passes, Digest);
    Context->State.reset();
    return HASH_NOERROR;
}

int HashBuf(std::uint32_t HashType, const void* Buffer, std::uint32_t Length, std::string& Digest)
{
    return HashStr(HashType, std::string_view(static_cast<const char*>(Buffer), Length), Digest);
}

int HashStr(std::uint32_t HashType, std::string_view Text, std::string& Digest)
{
    THashContext context;
    int code = HashInit(&context, HashType);
    // A string may hold more bytes than one update's 32-bit count.
    constexpr std::size_t kMaxPiece = std::numeric_limits<std::uint32_t>::max();
    for (std::size_t at = 0; code == HASH_NOERROR && at < Text.size(); at += kMaxPiece) {
        const std::size_t piece = std::min(kMaxPiece, Text.size() - at);
        code = HashUpdate(&context, Text.data() + at, static_cast<std::uint32_t>(piece));
    }
    if (code == HASH_NOERROR)
        code = HashFinal(&context, Digest);
    return code;
}

int EnumHashTypes(std::uint32_t* List, int Capacity)
{
    const int count = std::clamp(Capacity, 0, static_cast<int>(std::size(kHashKinds)));
    for (int i = 0; i < count; ++i)
        List[i] = kHashKinds[i].Info.HashType;
    return count;
}

void HashErrorToStr(int Code, std::string& Text)
{
    Text = Code >= 0 && Code < static_cast<int>(std::size(kErrorTexts)) ? kErrorTexts[Code] : "Unknown error";
}

const THashTypeInfo* FindHashTypeInfo(std::uint32_t HashType)
{
    const THashKind* kind = FindKind(HashType);
    return kind ? &kind->Info : nullptr;
}
