#pragma once
// Several hash types over the same bytes, read once: every type keeps its own context (CryptoAPI's
// init, update and final), and a file's blocks are fed to them on as many threads as help.
#include "hash/CryptoAPI.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One type to compute, with the Passes its context is given (HAVAL and Tiger; others ignore it).
struct THashRequest
{
    std::uint32_t HashType = 0;
    std::int32_t Passes = 3;
};

struct THashResult
{
    int Code = HASH_NOERROR; // the library's code; Digest is empty unless it is HASH_NOERROR
    std::string Digest;      // as HashFinal gives it
    // The same digest in the byte order other tools print, where theirs differs from this library's
    // (THashTypeInfo::OtherOrderGroup); empty for every other type.
    std::string OtherOrder;
};

// The requests' contexts, fed together. Requests that share their computation (the three Tiger
// lengths with the same passes, a type asked twice) are computed once.
class THashSet
{
public:
    explicit THashSet(std::span<const THashRequest> Requests);
    THashSet(const THashSet&) = delete;
    THashSet& operator=(const THashSet&) = delete;
    ~THashSet();

    // Feeds the bytes to every context, on the calling thread.
    void Update(const void* Buffer, std::size_t Length);
    // One result per request, in the requests' order; the set is spent afterwards.
    [[nodiscard]] std::vector<THashResult> Final();
    // Contexts actually fed: requests that share a computation count once.
    [[nodiscard]] std::size_t Computations() const;

private:
    friend class TParallelFeed;
    struct TComputation;
    std::vector<TComputation> m_computations;
    std::vector<std::size_t> m_computationOf; // request index -> computation index
    std::vector<std::uint32_t> m_requestTypes;
};

// The requests' digests of a text, in the requests' order.
[[nodiscard]] std::vector<THashResult> HashBufSet(std::span<const THashRequest> Requests, std::string_view Bytes);

// The requests' digests of a file, read once to its end whatever its size says, as HashFile reads it:
// HASH_FILEOPENERROR when it cannot be opened, HASH_FILEREADERROR when it cannot be read whole or shrank
// while it was read (ShrankWhileRead); Results is filled only on HASH_NOERROR.
// Reason, when given, then receives the system's words for what failed (or that the file shrank), taken
// when it failed rather than by asking again. OnProgress is called as HashFile calls it, with bytes done
// of the file's size; what it throws stops every thread and is passed on.
[[nodiscard]] int HashFileSet(std::span<const THashRequest> Requests, const std::string& FileName,
                              std::vector<THashResult>& Results, const TProgressCallback& OnProgress = {},
                              std::string* Reason = nullptr);
// The same for a stream read to its end (standard input); the size is unknown, so progress has Total 0.
[[nodiscard]] int HashStreamSet(std::span<const THashRequest> Requests, int Fd, std::vector<THashResult>& Results,
                                const TProgressCallback& OnProgress = {}, std::string* Reason = nullptr);
