// FileSlices.cpp: a reading turn and a writing turn pass from slice to slice in the input's order, so
// the files see exactly the calls a single thread would make, while the slices between the two turns
// are transformed side by side. The calling thread only follows the writes, to report progress.
#include "ciphers/FileSlices.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace Ciphers {

namespace {

// More threads would hold more buffers and wait for the same two turns.
constexpr unsigned kMaxThreads = 16;

// One slice buffer per thread, allocated once per job, with Room bytes either side of each slice.
class TSliceBuffers
{
public:
    TSliceBuffers(std::size_t Count, std::size_t Room)
        : m_room(Room)
        , m_stride(kSliceSize + 2 * Room)
        , m_bytes(std::make_unique_for_overwrite<std::uint8_t[]>(Count * m_stride))
    {
    }
    [[nodiscard]] TSlice Slice(std::size_t Index) const { return {m_bytes.get() + Index * m_stride + m_room}; }

private:
    std::size_t m_room;
    std::size_t m_stride;
    std::unique_ptr<std::uint8_t[]> m_bytes;
};

void ResetSlice(TSlice& Slice, std::uint64_t Index)
{
    Slice.Count = 0;
    Slice.Last = false;
    Slice.Index = Index;
    Slice.Failure = 0;
}

void RunOnCallingThread(TSliceWork& Work, TSlice Slice, TProgressClock& OnProgress)
{
    std::uint64_t done = 0;
    std::uint64_t index = 0;
    for (bool last = false; !last; OnProgress.Tick(done)) {
        ResetSlice(Slice, index++);
        Work.Read(Slice);
        Work.Transform(Slice);
        Work.Write(Slice);
        done += Slice.Count;
        last = Slice.Last;
    }
}

// What the threads of one job share.
class TPipeline
{
public:
    explicit TPipeline(TSliceWork& Work) : m_work(Work) {}

    // Starts a worker on its own slice buffer; false when the system has no thread to give.
    bool Start(std::vector<std::jthread>& Threads, TSlice Slice)
    {
        {
            const std::lock_guard lock(m_mutex);
            ++m_running;
        }
        try {
            Threads.emplace_back([this, Slice] { Work(Slice); });
            return true;
        } catch (const std::system_error&) {
            Finished();
            return false;
        }
    }

    // On the calling thread until every worker has returned: one chance for OnProgress per slice written.
    void Follow(TProgressClock& OnProgress)
    {
        std::unique_lock lock(m_mutex);
        for (std::uint64_t ticked = 0;;) {
            m_changed.wait(lock, [&] { return m_written > ticked || m_running == 0; });
            for (; ticked < m_written; ++ticked) {
                lock.unlock();
                OnProgress.Tick((ticked + 1) * kSliceSize);
                lock.lock();
            }
            if (m_running == 0)
                return;
        }
    }

    // Ends the job early: no more reads, no more writes.
    void Stop()
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_changed.notify_all();
    }

    void RaiseFailure() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    void Work(TSlice Slice)
    {
        for (bool done = false; !done;) {
            std::exception_ptr failure;
            std::uint64_t index = 0;
            {
                const std::lock_guard turn(m_readTurn);
                if (m_inputEnded || m_stopped)
                    break;
                index = m_nextRead++;
                ResetSlice(Slice, index);
                try {
                    m_work.Read(Slice);
                } catch (...) {
                    failure = std::current_exception();
                }
                m_inputEnded = Slice.Last || failure;
            }
            if (!failure)
                m_work.Transform(Slice);
            done = !WriteInTurn(index, Slice, failure) || Slice.Last;
        }
        Finished();
    }

    // Waits for slice Index's turn, then writes it, or raises the failure its read met. False when
    // the job stopped, by this failure or another.
    bool WriteInTurn(std::uint64_t Index, TSlice& Slice, std::exception_ptr Failure)
    {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stopped || m_written == Index; });
            if (m_stopped)
                return false;
        }
        try {
            if (Failure)
                std::rethrow_exception(Failure);
            m_work.Write(Slice);
        } catch (...) {
            Failure = std::current_exception();
        }
        const std::lock_guard lock(m_mutex);
        if (Failure) {
            m_failure = Failure;
            m_stopped = true;
        } else {
            ++m_written;
        }
        m_changed.notify_all();
        return !Failure;
    }

    void Finished()
    {
        const std::lock_guard lock(m_mutex);
        --m_running;
        m_changed.notify_all();
    }

    TSliceWork& m_work;
    std::mutex m_readTurn;        // held while a slice is read
    std::uint64_t m_nextRead = 0; // guarded by m_readTurn, as is:
    bool m_inputEnded = false;    // the last slice, or a failed read, came
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_written = 0;        // slices written; the writing turn is slice m_written's
    std::atomic<bool> m_stopped{false}; // set under m_mutex, read at the reading turn too
    std::exception_ptr m_failure;
    unsigned m_running = 0;
};

unsigned WorkerThreads()
{
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
}

} // namespace

void RunSlices(TSliceWork& Work, TSliceOrder Order, std::size_t Room, std::uint64_t SizeAtOpen,
               const TProgressCallback& OnProgress)
{
    TProgressClock progressClock(OnProgress, SizeAtOpen);
    const bool oneSlice = SizeAtOpen != 0 && SizeAtOpen < kSliceSize;
    const unsigned threads = Order == TSliceOrder::Independent && !oneSlice ? WorkerThreads() : 1;
    const TSliceBuffers buffers(threads, Room);
    if (threads == 1)
        return RunOnCallingThread(Work, buffers.Slice(0), progressClock);

    TPipeline pipeline(Work);
    std::vector<std::jthread> workers; // joined when this returns or throws, after the pipeline stopped
    workers.reserve(threads);
    try {
        for (unsigned i = 0; i < threads; ++i)
            if (!pipeline.Start(workers, buffers.Slice(i)))
                break; // the threads started so far do the job
        if (workers.empty())
            return RunOnCallingThread(Work, buffers.Slice(0), progressClock);
        pipeline.Follow(progressClock);
    } catch (...) {
        pipeline.Stop();
        throw;
    }
    pipeline.RaiseFailure();
}

} // namespace Ciphers
