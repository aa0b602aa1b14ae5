// FreedMemoryLog.cpp: operator delete copies each block into a fixed room before freeing it.
#include "tests/unit/FreedMemoryLog.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

namespace {

constexpr std::size_t kRoom = std::size_t{64} << 20;

char* g_room = nullptr;                // taken with malloc once, so the log never frees it
std::atomic<bool> g_recording = false; // blocks may be freed on a job's worker threads too
std::atomic<std::size_t> g_used = 0;
std::atomic<bool> g_overflowed = false;

void Record(void* Block)
{
    if (Block == nullptr || !g_recording.load())
        return;
    const std::size_t size = malloc_usable_size(Block);
    const std::size_t at = g_used.fetch_add(size);
    if (at + size > kRoom) {
        g_overflowed = true;
        return;
    }
    std::memcpy(g_room + at, Block, size);
}

void* Allocate(std::size_t Size)
{
    if (void* block = std::malloc(Size == 0 ? 1 : Size))
        return block;
    throw std::bad_alloc();
}

void Free(void* Block) noexcept
{
    Record(Block);
    std::free(Block);
}

} // namespace

void* operator new(std::size_t Size)
{
    return Allocate(Size);
}
void* operator new[](std::size_t Size)
{
    return Allocate(Size);
}
void operator delete(void* Block) noexcept
{
    Free(Block);
}
void operator delete[](void* Block) noexcept
{
    Free(Block);
}
void operator delete(void* Block, std::size_t) noexcept
{
    Free(Block);
}
void operator delete[](void* Block, std::size_t) noexcept
{
    Free(Block);
}

TFreedMemoryLog::TFreedMemoryLog()
{
    if (g_room == nullptr)
        g_room = static_cast<char*>(std::malloc(kRoom));
    g_used = 0;
    g_overflowed = false;
    g_recording = true;
}

TFreedMemoryLog::~TFreedMemoryLog()
{
    Stop();
}

void TFreedMemoryLog::Stop()
{
    g_recording = false;
}

bool TFreedMemoryLog::Holds(std::string_view Bytes) const
{
    const char* end = g_room + std::min(g_used.load(), kRoom);
    return std::search(static_cast<const char*>(g_room), end, Bytes.begin(), Bytes.end()) != end;
}

bool TFreedMemoryLog::Overflowed() const
{
    return g_overflowed;
}
