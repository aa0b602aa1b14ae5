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

// Each context owns one of these on the heap. The Init step emplaces its algorithm's alternative
// in Block, and CRC32, CRC32B and Adler32 all use the plain std::uint32_t alternative.
struct THashState
{
    std::uint32_t HashType; // the type it was made for: a context whose HashType changed since is invalid
    // The steps reach Block only through As, whose std::get throws std::bad_variant_access on
    // another alternative. The HashType check in HashUpdate and HashFinal keeps a step from ever
    // meeting a block emplaced for a different type.
    std::variant<TMD2State, TMDState, TSHAState, TSHA512State, TRIPEMDState, std::uint32_t, TTigerState, THavalState,
                 TGostState>
        Block;
};

// delete needs the complete THashState, which is defined only here, so the deleter's body must
// live in this file.
void THashStateDeleter::operator()(THashState* State) const
{
    delete State;
}

namespace {

// The steps of an algorithm: Update and Final take the passes as the type counts them.
struct THashSteps
{
    // Init emplaces and starts the algorithm's state and must run before Update and Final, which
    // read that same alternative. The passes argument arrives already counted, and the plain, MD,
    // SHA and RIPEMD steps ignore it.
    void (*Init)(THashState& State);
    void (*Update)(THashState& State, const std::uint8_t* Buffer, std::uint32_t Length, std::int32_t Passes);
    void (*Final)(THashState& State, std::int32_t Passes, std::string& Digest);
};

// Puts a type's facts and its steps in one row, so the table below is the single place a type is
// defined.
struct THashKind
{
    THashTypeInfo Info;
    THashSteps Steps;
};

// Shared by every step below, so a mismatched alternative throws rather than being read as another
// algorithm's bytes.
template <class T>
T& As(THashState& State)
{
    return std::get<T>(State.Block);
}

// Init, update and final of an algorithm that takes no passes.
template <class T, void (*Init)(T&), void (*Update)(T&, const std::uint8_t*, std::uint32_t),
          void (*Final)(T&, std::string&)>
constexpr THashSteps kPlain = {
    [](THashState& s) { Init(s.Block.template emplace<T>()); },
    [](THashState& s, const std::uint8_t* b, std::uint32_t n, std::int32_t) { Update(As<T>(s), b, n); },
    [](THashState& s, std::int32_t, std::string& d) { Final(As<T>(s), d); }};

// MD4 and MD5 share one state and one update and final pair. The transform given to each call is
// the only thing that tells them apart.
template <TMDTransform Transform>
constexpr THashSteps kMd = {
    [](THashState& s) { MDInit(s.Block.emplace<TMDState>()); },
    [](THashState& s, const std::uint8_t* b, std::uint32_t n, std::int32_t) {
        MDUpdate(As<TMDState>(s), b, n, Transform);
    },
    [](THashState& s, std::int32_t, std::string& d) { MDFinal(As<TMDState>(s), Transform, d); }};

// SHA1 and SHA256 share TSHAState: Init sets the starting values, and Selector (1 or 256 in the
// table) goes to every update and to the final. SHAUpdate takes the selector before the length,
// unlike the other updates.
template <void (*Init)(TSHAState&), std::uint16_t Selector>
constexpr THashSteps kSha = {
    [](THashState& s) { Init(s.Block.emplace<TSHAState>()); },
    [](THashState& s, const std::uint8_t* b, std::uint32_t n, std::int32_t) {
        SHAUpdate(As<TSHAState>(s), b, Selector, n);
    },
    [](THashState& s, std::int32_t, std::string& d) { SHAFinal(As<TSHAState>(s), Selector, d); }};

// SHA384 and SHA512 differ only in their Init and in the Selector handed to Final, since
// SHA512Update takes no selector.
template <void (*Init)(TSHA512State&), std::uint16_t Selector>
constexpr THashSteps kSha512 = {
    [](THashState& s) { Init(s.Block.emplace<TSHA512State>()); },
    [](THashState& s, const std::uint8_t* b, std::uint32_t n, std::int32_t) {
        SHA512Update(As<TSHA512State>(s), b, n);
    },
    [](THashState& s, std::int32_t, std::string& d) { SHA512Final(As<TSHA512State>(s), Selector, d); }};

// RIPEMD-128 and RIPEMD-160 share one state, with the selector passed to both update and final.
template <void (*Init)(TRIPEMDState&), std::uint16_t Selector>
constexpr THashSteps kRipemd = {
    [](THashState& s) { Init(s.Block.emplace<TRIPEMDState>()); },
    [](THashState& s, const std::uint8_t* b, std::uint32_t n, std::int32_t) {
        RMDUpdate(As<TRIPEMDState>(s), b, n, Selector);
    },
    [](THashState& s, std::int32_t, std::string& d) { RMDFinal(As<TRIPEMDState>(s), Selector, d); }};

// HAVAL's own unit reads Passes unsigned; they arrive counted, within its range.
template <std::uint32_t Bits>
constexpr THashSteps kHaval = {[](THashState& s) { HavalInit(s.Block.emplace<THavalState>()); },
                               [](THashState& s, const std::uint8_t* b, std::uint32_t n, std::int32_t p) {
                                   HavalUpdate(As<THavalState>(s), b, n, static_cast<std::uint32_t>(p));
                               },
                               [](THashState& s, std::int32_t p, std::string& d) {
                                   // Bits reaches only HavalFinal, so all five HAVAL rows run the
                                   // same update and differ only in how the final digest is
                                   // produced.
                                   HavalFinal(As<THavalState>(s), static_cast<std::uint32_t>(p), Bits, d);
                               }};

// Bits reaches only TigerFinal, so TIGER128 and TIGER160 run the same updates as TIGER192. This
// matches their rows' ComputedAs of HASH_TIGER192.
template <std::uint16_t Bits>
constexpr THashSteps kTiger = {
    [](THashState& s) { TigerInit(s.Block.emplace<TTigerState>()); },
    [](THashState& s, const std::uint8_t* b, std::uint32_t n, std::int32_t p) {
        TigerUpdate(As<TTigerState>(s), b, n, p);
    },
    [](THashState& s, std::int32_t p, std::string& d) { TigerFinal(As<TTigerState>(s), Bits, p, d); }};

// HAVAL has rounds for 3 to 5 passes only.
constexpr THashPasses kHavalPasses{.Least = 3, .Most = 5, .NoneBeyondMost = true, .Default = 3, .MostTried = 5};
// Tiger runs any number of passes from 1; each costs another third of the time of the usual three,
// so a caller may choose up to 16.
constexpr THashPasses kTigerPasses{.Least = 1, .Most = 16, .Default = 3, .MostTried = 4};

// One row per hash type, in identifier order, with every fact about the type; HashInit, HashUpdate,
// HashFinal, EnumHashTypes and FindHashTypeInfo read nothing else.
// clang-format off
constexpr THashKind kHashKinds[] = {
    {{.HashType = HASH_MD2, .Name = "HASH_MD2", .DigestChars = 32, .Cost = 1000},
     kPlain<TMD2State, MD2Init, MD2Update, MD2Final>},
    {{.HashType = HASH_MD4, .Name = "HASH_MD4", .DigestChars = 32, .Cost = 7}, kMd<MD4Transform>},
    {{.HashType = HASH_MD5, .Name = "HASH_MD5", .DigestChars = 32, .Cost = 14}, kMd<MD5Transform>},
    {{.HashType = HASH_CRC32, .Name = "HASH_CRC32", .DigestChars = 8, .OtherOrderGroup = 8, .Cost = 1},
     kPlain<std::uint32_t, CRC32Init, CRC32Update, CRC32Final>},
    {{.HashType = HASH_CRC32B, .Name = "HASH_CRC32B", .DigestChars = 8, .OtherOrderGroup = 8, .Cost = 1},
     kPlain<std::uint32_t, CRC32Init, CRC32bUpdate, CRC32Final>},
    {{.HashType = HASH_ADLER32, .Name = "HASH_ADLER32", .DigestChars = 8, .Cost = 1},
     kPlain<std::uint32_t, Adler32Init, Adler32Update, Adler32Final>},
    {{.HashType = HASH_GOST, .Name = "HASH_GOST", .DigestChars = 64, .Cost = 150},
     kPlain<TGostState, GostInit, GostUpdate, GostFinal>},
    {{.HashType = HASH_HAVAL128, .Name = "HASH_HAVAL128", .DigestChars = 32, .Passes = kHavalPasses, .Cost = 4},
     kHaval<128>},
    {{.HashType = HASH_HAVAL160, .Name = "HASH_HAVAL160", .DigestChars = 40, .Passes = kHavalPasses, .Cost = 4},
     kHaval<160>},
    {{.HashType = HASH_HAVAL192, .Name = "HASH_HAVAL192", .DigestChars = 48, .Passes = kHavalPasses, .Cost = 4},
     kHaval<192>},
    {{.HashType = HASH_HAVAL224, .Name = "HASH_HAVAL224", .DigestChars = 56, .Passes = kHavalPasses, .Cost = 4},
     kHaval<224>},
    {{.HashType = HASH_HAVAL256, .Name = "HASH_HAVAL256", .DigestChars = 64, .Passes = kHavalPasses, .Cost = 4},
     kHaval<256>},
    {{.HashType = HASH_SHA1, .Name = "HASH_SHA1", .DigestChars = 40, .Cost = 7}, kSha<SHA1Init, 1>},
    {{.HashType = HASH_SHA256, .Name = "HASH_SHA256", .DigestChars = 64, .Cost = 7}, kSha<SHA256Init, 256>},
    {{.HashType = HASH_SHA384, .Name = "HASH_SHA384", .DigestChars = 96, .Cost = 20}, kSha512<SHA384Init, 384>},
    {{.HashType = HASH_SHA512, .Name = "HASH_SHA512", .DigestChars = 128, .Cost = 20}, kSha512<SHA512Init, 512>},
    {{.HashType = HASH_TIGER128, .Name = "HASH_TIGER128", .DigestChars = 32, .Passes = kTigerPasses,
      .ComputedAs = HASH_TIGER192, .OtherOrderGroup = 16, .Cost = 5},
     kTiger<128>},
    {{.HashType = HASH_TIGER160, .Name = "HASH_TIGER160", .DigestChars = 40, .Passes = kTigerPasses,
      .ComputedAs = HASH_TIGER192, .OtherOrderGroup = 16, .Cost = 5},
     kTiger<160>},
    {{.HashType = HASH_TIGER192, .Name = "HASH_TIGER192", .DigestChars = 48, .Passes = kTigerPasses,
      .OtherOrderGroup = 16, .Cost = 5},
     kTiger<192>},
    {{.HashType = HASH_RIPEMD128, .Name = "HASH_RIPEMD128", .DigestChars = 32, .Cost = 14},
     kRipemd<RMD128Init, 128>},
    {{.HashType = HASH_RIPEMD160, .Name = "HASH_RIPEMD160", .DigestChars = 40, .Cost = 20},
     kRipemd<RMD160Init, 160>},
};
// clang-format on

constexpr const THashTypeInfo* FindInfo(std::uint32_t HashType)
{
    const std::uint32_t row = HashType - HASH_MD2; // ids below HASH_MD2 wrap to large rows
    // Row i is identifier HASH_MD2 + i, which the static_assert below proves. For example,
    // HASH_MD2 - 1 wraps to 4294967295 and so yields null.
    return row < std::size(kHashKinds) ? &kHashKinds[row].Info : nullptr;
}

// Each row complete and consistent, so that adding a type cannot leave a fact out.
constexpr bool RowIsComplete(const THashTypeInfo& Info)
{
    // DigestChars must be even so the digest is whole bytes at two characters each. Cost must be
    // nonzero.
    if (Info.Name.empty() || Info.DigestChars == 0 || Info.DigestChars % 2 != 0 || Info.Cost == 0)
        return false;
    const THashPasses& p = Info.Passes;
    // A type with passes needs the chain Least ≤ Default ≤ MostTried ≤ Most: Tiger gives 1 ≤ 3 ≤ 4
    // ≤ 16 and HAVAL gives 3 ≤ 3 ≤ 5 ≤ 5. A type without passes must leave Least, Default and
    // MostTried at zero and NoneBeyondMost false.
    if (Info.TakesPasses()
            ? !(1 <= p.Least && p.Least <= p.Default && p.Default <= p.MostTried && p.MostTried <= p.Most)
            : p.Least != 0 || p.Default != 0 || p.MostTried != 0 || p.NoneBeyondMost)
        return false;
    // What it is computed as: a row computed on its own, counting passes alike, whose digest is at
    // least as long.
    const THashTypeInfo* computed = FindInfo(Info.Computation());
    // For TIGER128 the row found is TIGER192, which has ComputedAs 0, 48 ≥ 32 characters, and the
    // same kTigerPasses bounds, so the row passes. A chain of ComputedAs rows is refused.
    if (!computed || computed->ComputedAs != 0 || computed->DigestChars < Info.DigestChars ||
        computed->Passes.Least != p.Least || computed->Passes.Most != p.Most ||
        computed->Passes.NoneBeyondMost != p.NoneBeyondMost)
        return false;
    // The other tools' order reverses whole bytes in groups that tile the computed digest.
    const std::size_t group = Info.OtherOrderGroup;
    // Tiger's group of 16 characters tiles its 48-character computed digest three times, and
    // CRC32's group of 8 covers its 8 characters once.
    return group == 0 || (group % 2 == 0 && computed->DigestChars % group == 0);
}

// Together with the loop below, this makes FindInfo's and FindKind's index arithmetic exact.
static_assert(std::size(kHashKinds) == kHashTypeCount, "one row per identifier");
// Evaluated at compile time, so a misplaced, incomplete or stepless row stops the build.
// RowIsComplete's own FindInfo lookup relies on the order that this same loop checks.
static_assert(
    [] {
        for (std::size_t i = 0; i < std::size(kHashKinds); ++i)
            if (kHashKinds[i].Info.HashType != HASH_MD2 + i || !RowIsComplete(kHashKinds[i].Info) ||
                !kHashKinds[i].Steps.Init || !kHashKinds[i].Steps.Update || !kHashKinds[i].Steps.Final)
                return false;
        return true;
    }(),
    "rows in identifier order, none missing, each complete");

// Uses the same wrapping index as FindInfo but returns the whole row, so the Hash functions reach
// the steps.
const THashKind* FindKind(std::uint32_t HashType)
{
    const std::uint32_t row = HashType - HASH_MD2; // ids below HASH_MD2 wrap to large rows
    return row < std::size(kHashKinds) ? &kHashKinds[row] : nullptr;
}

// HashErrorToStr indexes this array by the error code, so the texts must stay in the order of the
// codes' values.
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
    // Replaces and frees any earlier state. The new block is tagged with the type so that later
    // calls can detect a changed Context->HashType.
    Context->State.reset(new THashState{HashType, {}});
    kind->Steps.Init(*Context->State);
    // Only types with passes get their default. Others keep whatever Passes held, which their
    // steps ignore.
    if (kind->Info.TakesPasses())
        Context->Passes = kind->Info.Passes.Default;
    return HASH_NOERROR;
}

// The checks run in this order: null context, no state (never initialised, or already finalised),
// unknown type, then a type changed since HashInit.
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
        kind->Steps.Update(*Context->State, static_cast<const std::uint8_t*>(Buffer), Length,
                           kind->Info.CountedPasses(Context->Passes));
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
    kind->Steps.Final(*Context->State, kind->Info.CountedPasses(Context->Passes), Digest);
    // Dropping the state means a second HashFinal or a later HashUpdate returns
    // HASH_INVALIDCONTEXT until HashInit is called again.
    Context->State.reset();
    return HASH_NOERROR;
}

// A 32-bit Length always fits in one piece, so HashStr performs a single update here.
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
    // A 5 GiB text (5368709120 bytes) is fed as pieces of 4294967295 and 1073741825 bytes. An
    // empty text gets no update and finalises a fresh state.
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
    // A negative Capacity writes nothing. A larger Capacity writes all 21 rows in identifier
    // order, and Capacity 5 writes MD2 through CRC32B. List must hold the count returned.
    const int count = std::clamp(Capacity, 0, static_cast<int>(std::size(kHashKinds)));
    for (int i = 0; i < count; ++i)
        List[i] = kHashKinds[i].Info.HashType;
    return count;
}

void HashErrorToStr(int Code, std::string& Text)
{
    // Codes outside the table, such as -1 or 7, give "Unknown error".
    Text = Code >= 0 && Code < static_cast<int>(std::size(kErrorTexts)) ? kErrorTexts[Code] : "Unknown error";
}

const THashTypeInfo* FindHashTypeInfo(std::uint32_t HashType)
{
    // The pointer is into the constant table, so it stays valid for the whole program. It is null
    // for an unknown type.
    return FindInfo(HashType);
}
