// HashSet.cpp: several contexts over one read. A file's blocks go through a small ring of buffers:
// the calling thread reads, and each worker thread feeds its share of the contexts from every block,
// so the slowest type alone sets the pace when there are cores enough.
#include "hash/HashSet.h"

#include "common/FileDescriptors.h"
#include "common/Progress.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <functional>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

// A type that prints the leading part of another's result (the three Tiger lengths) shares that
// one's computation; passes matter only to a type that takes them.
THashRequest Computed(const THashRequest& Request)
{
    const THashTypeInfo* info = FindHashTypeInfo(Request.HashType);
    if (!info)
        return Request;
    return {info->Computation(), info->TakesPasses() ? Request.Passes : 0};
}

// Rough cost of a byte, to share the contexts out among threads evenly. Passes count from the
// type's default up to 8: the estimate only has to rank the contexts.
std::uint32_t CostPerByte(const THashRequest& Request)
{
    const THashTypeInfo* info = FindHashTypeInfo(Request.HashType);
    if (!info) // its context never started; it costs nothing
        return 1;
    if (!info->TakesPasses())
        return info->Cost;
    return info->Cost * static_cast<std::uint32_t>(std::clamp(Request.Passes, info->Passes.Default, 8));
}

// Each byte's two hexadecimal digits, in the reverse order of the bytes of each Width-digit group.
std::string ReversedBytes(std::string_view Digest, std::size_t Width)
{
    std::string reversed(Digest);
    for (std::size_t group = 0; group + Width <= Digest.size(); group += Width)
        for (std::size_t i = 0; i < Width; i += 2)
            reversed.replace(group + i, 2, Digest.substr(group + Width - 2 - i, 2));
    return reversed;
}

// Blocks in flight between the reader and the slowest worker.
constexpr std::size_t kRingBlocks = 8;
// Below this a file is hashed on the calling thread: starting threads would cost more than they save.
constexpr std::uint64_t kParallelFrom = 4 * kHashReadSize;

// Fills Buffer with up to Capacity bytes: the count, 0 at the end, -1 on an error (errno tells).
using TReadBlock = std::function<ssize_t(std::uint8_t* Buffer, std::size_t Capacity)>;

} // namespace

struct THashSet::TComputation
{
    THashRequest Request;
    THashContext Context;
    int Code = HASH_NOERROR;
    std::string Digest;

    void Update(const std::uint8_t* Bytes, std::size_t Length)
    {
        // CryptoAPI counts lengths in 32 bits; a block never comes near that, a caller's buffer might.
        for (std::size_t done = 0; Code == HASH_NOERROR && done < Length;) {
            const std::size_t part = std::min<std::size_t>(Length - done, std::size_t{1} << 30);
            Code = HashUpdate(&Context, Bytes + done, static_cast<std::uint32_t>(part));
            done += part;
        }
    }
};

THashSet::THashSet(std::span<const THashRequest> Requests)
{
    m_computations.reserve(Requests.size());
    for (const THashRequest& request : Requests) {
        const THashRequest computed = Computed(request);
        const auto same = [&](const TComputation& c) {
            return c.Request.HashType == computed.HashType && c.Request.Passes == computed.Passes;
        };
        auto it = std::ranges::find_if(m_computations, same);
        if (it == m_computations.end()) {
            TComputation& c = m_computations.emplace_back();
            c.Request = computed;
            c.Code = HashInit(&c.Context, computed.HashType);
            if (c.Code == HASH_NOERROR && FindHashTypeInfo(computed.HashType)->TakesPasses())
                c.Context.Passes = computed.Passes;
            it = std::prev(m_computations.end());
        }
        m_computationOf.push_back(static_cast<std::size_t>(it - m_computations.begin()));
        m_requestTypes.push_back(request.HashType);
    }
}

THashSet::~THashSet() = default;

std::size_t THashSet::Computations() const
{
    return m_computations.size();
}

void THashSet::Update(const void* Buffer, std::size_t Length)
{
    for (TComputation& c : m_computations)
        c.Update(static_cast<const std::uint8_t*>(Buffer), Length);
}

std::vector<THashResult> THashSet::Final()
{
    for (TComputation& c : m_computations)
        if (c.Code == HASH_NOERROR)
            c.Code = HashFinal(&c.Context, c.Digest);
    std::vector<THashResult> results;
    results.reserve(m_requestTypes.size());
    for (std::size_t r = 0; r < m_requestTypes.size(); ++r) {
        const TComputation& c = m_computations[m_computationOf[r]];
        THashResult& result = results.emplace_back();
        result.Code = c.Code;
        if (c.Code != HASH_NOERROR)
            continue;
        const THashTypeInfo& info = *FindHashTypeInfo(m_requestTypes[r]);
        result.Digest = c.Digest.substr(0, info.DigestChars);
        if (info.OtherOrderGroup != 0)
            result.OtherOrder = ReversedBytes(c.Digest, info.OtherOrderGroup).substr(0, info.DigestChars);
    }
    return results;
}

// The ring between the reading thread and the workers. Each worker owns a share of the computations
// and takes every block in turn; a slot is refilled only when every worker is past it.
class TParallelFeed
{
public:
    TParallelFeed(THashSet& Set, std::size_t Workers) : m_ring(kRingBlocks * kHashReadSize), m_consumed(Workers)
    {
        const std::vector<std::vector<THashSet::TComputation*>> shares = Shares(Set, Workers);
        m_threads.reserve(Workers);
        for (std::size_t w = 0; w < Workers; ++w)
            m_threads.emplace_back([this, w, share = shares[w]] { Work(w, share); });
    }
    TParallelFeed(const TParallelFeed&) = delete;
    TParallelFeed& operator=(const TParallelFeed&) = delete;
    // Also on an exception from the reader: the workers stop at once and are joined.
    ~TParallelFeed()
    {
        Publish(m_produced | (m_finished ? kEnded : kAbandoned));
        for (std::thread& t : m_threads)
            t.join();
    }

    // Reads every block into the ring; false on a read error (errno kept).
    bool ReadAll(const TReadBlock& Read)
    {
        for (;;) {
            WaitForSlot(m_produced);
            std::uint8_t* slot = m_ring.data() + (m_produced % kRingBlocks) * kHashReadSize;
            const ssize_t got = Read(slot, kHashReadSize);
            if (got < 0)
                return false;
            if (got == 0)
                break;
            m_lengths[m_produced % kRingBlocks] = static_cast<std::size_t>(got);
            Publish(++m_produced);
        }
        m_finished = true;
        return true;
    }

    // Waits until every worker has fed every block read.
    void Drain()
    {
        Publish(m_produced | kEnded);
        for (std::thread& t : m_threads)
            t.join();
        m_threads.clear();
    }

private:
    static constexpr std::uint64_t kEnded = std::uint64_t{1} << 62;     // no block after the count
    static constexpr std::uint64_t kAbandoned = std::uint64_t{1} << 63; // stop now, results unused

    // The computations shared out so that the dearest share is as cheap as can be: each, dearest
    // first, to the share that costs least so far.
    static std::vector<std::vector<THashSet::TComputation*>> Shares(THashSet& Set, std::size_t Workers)
    {
        std::vector<THashSet::TComputation*> byCost;
        for (THashSet::TComputation& c : Set.m_computations)
            byCost.push_back(&c);
        std::ranges::stable_sort(byCost, std::greater{}, [](auto* c) { return CostPerByte(c->Request); });
        std::vector<std::vector<THashSet::TComputation*>> shares(Workers);
        std::vector<std::uint64_t> cost(Workers, 0);
        for (THashSet::TComputation* c : byCost) {
            const auto cheapest = static_cast<std::size_t>(std::ranges::min_element(cost) - cost.begin());
            shares[cheapest].push_back(c);
            cost[cheapest] += CostPerByte(c->Request);
        }
        return shares;
    }

    void Publish(std::uint64_t State)
    {
        m_state.store(State, std::memory_order_release);
        m_state.notify_all();
    }

    void WaitForSlot(std::uint64_t Block)
    {
        if (Block < kRingBlocks)
            return;
        for (std::atomic<std::uint64_t>& consumed : m_consumed)
            for (std::uint64_t seen = consumed.load(std::memory_order_acquire); seen + kRingBlocks <= Block;
                 seen = consumed.load(std::memory_order_acquire))
                consumed.wait(seen, std::memory_order_acquire);
    }

    void Work(std::size_t Worker, const std::vector<THashSet::TComputation*>& Share)
    {
        for (std::uint64_t block = 0;; ++block) {
            std::uint64_t state = m_state.load(std::memory_order_acquire);
            while ((state & ~(kEnded | kAbandoned)) <= block && !(state & (kEnded | kAbandoned))) {
                m_state.wait(state, std::memory_order_acquire);
                state = m_state.load(std::memory_order_acquire);
            }
            if ((state & kAbandoned) || (state & ~kEnded) <= block)
                return;
            const std::uint8_t* bytes = m_ring.data() + (block % kRingBlocks) * kHashReadSize;
            for (THashSet::TComputation* c : Share)
                c->Update(bytes, m_lengths[block % kRingBlocks]);
            m_consumed[Worker].store(block + 1, std::memory_order_release);
            m_consumed[Worker].notify_one();
        }
    }

    std::vector<std::uint8_t> m_ring;
    std::array<std::size_t, kRingBlocks> m_lengths{};
    std::vector<std::atomic<std::uint64_t>> m_consumed;
    std::atomic<std::uint64_t> m_state{0}; // blocks produced, with the two flags above
    std::uint64_t m_produced = 0;          // the reader's own count
    bool m_finished = false;
    std::vector<std::thread> m_threads;
};

namespace {

// Threads that help: one per core, no more than there are computations, none for a small input.
std::size_t WorkersFor(std::size_t Computations, std::uint64_t Size)
{
    if (Size < kParallelFrom)
        return 1;
    return std::min<std::size_t>(Computations, std::max(1u, std::thread::hardware_concurrency()));
}

// Every block Read gives, into Set; false on a read error (errno kept).
bool FeedAll(THashSet& Set, std::uint64_t Size, const TReadBlock& Read)
{
    const std::size_t workers = WorkersFor(Set.Computations(), Size);
    if (workers > 1) {
        int error = 0;
        {
            TParallelFeed feed(Set, workers);
            if (feed.ReadAll(Read)) {
                feed.Drain();
                return true;
            }
            error = errno;
        } // the workers are stopped and joined here, which may leave errno changed
        errno = error;
        return false;
    }
    const auto capacity = static_cast<std::size_t>(std::clamp<std::uint64_t>(Size, kHashLeastRead, kHashReadSize));
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    for (;;) {
        const ssize_t got = Read(buffer.get(), capacity);
        if (got <= 0)
            return got == 0;
        Set.Update(buffer.get(), static_cast<std::size_t>(got));
    }
}

// Code, with the words for it put in Reason when the caller asked for them.
int Failure(int Code, std::string* Reason, std::string Words)
{
    if (Reason)
        *Reason = std::move(Words);
    return Code;
}

// Feeds what Read gives into the requests' contexts; on a read error errno holds the system's error, or 0
// when a file shrank while it was read.
int FeedAndFinish(std::span<const THashRequest> Requests, std::uint64_t Size, const TReadBlock& Read,
                  std::vector<THashResult>& Results, std::string* Reason)
{
    THashSet set(Requests);
    if (!FeedAll(set, Size, Read))
        return Failure(HASH_FILEREADERROR, Reason, errno ? SystemReason(errno) : kShrankReason);
    Results = set.Final();
    return HASH_NOERROR;
}

} // namespace

std::vector<THashResult> HashBufSet(std::span<const THashRequest> Requests, std::string_view Bytes)
{
    THashSet set(Requests);
    set.Update(Bytes.data(), Bytes.size());
    return set.Final();
}

int HashFileSet(std::span<const THashRequest> Requests, const std::string& FileName, std::vector<THashResult>& Results,
                const TProgressCallback& OnProgress, std::string* Reason)
{
    TInputFile file = OpenInputFile(FileName);
    if (!file.Handle.IsOpen())
        return Failure(HASH_FILEOPENERROR, Reason, std::move(file.Failure));
    if (file.Size > static_cast<std::uint64_t>(LLONG_MAX))
        return Failure(HASH_FILEREADERROR, Reason, SystemReason(EFBIG));
    TProgressClock clock(OnProgress, file.Size);
    const TInputStream input = file.Stream();
    std::uint64_t offset = 0;
    // To its end whatever its size said, as HashFile reads it: /proc files say 0, sysfs files a page.
    const auto read = [&](std::uint8_t* Buffer, std::size_t Capacity) -> ssize_t {
        const std::optional<std::size_t> got = ReadChunkAt(input.Fd, Buffer, Capacity, offset);
        if (!got)
            return -1;
        if (*got == 0 && ShrankWhileRead(input, offset)) {
            errno = 0; // not a failed read: the file shrank
            return -1;
        }
        offset += *got;
        clock.Tick(offset);
        return static_cast<ssize_t>(*got);
    };
    return FeedAndFinish(Requests, file.Size, read, Results, Reason);
}

int HashStreamSet(std::span<const THashRequest> Requests, int Fd, std::vector<THashResult>& Results,
                  const TProgressCallback& OnProgress, std::string* Reason)
{
    TProgressClock clock(OnProgress);
    std::uint64_t done = 0;
    const auto read = [&](std::uint8_t* Buffer, std::size_t Capacity) -> ssize_t {
        const std::optional<std::size_t> got = ReadChunk(Fd, Buffer, Capacity);
        if (!got)
            return -1;
        done += *got;
        clock.Tick(done);
        return static_cast<ssize_t>(*got);
    };
    // A stream's length is unknown: worth the threads when there is more than one computation.
    return FeedAndFinish(Requests, kParallelFrom, read, Results, Reason);
}
