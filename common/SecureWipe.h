#pragma once
// Wiping secrets (keys, key schedules, private numbers, passwords) once they are no longer needed:
// stores the compiler may not drop as dead, and a byte string that wipes every buffer it lets go.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

// Sets Size bytes at Data to zero, even when nothing reads them afterwards.
void SecureWipe(void* Data, std::size_t Size);

// std::allocator, but memory is wiped before it goes back, so a container that grows leaves no copy
// of its old contents in the heap.
template <class T>
struct TWipingAllocator
{
    using value_type = T;

    TWipingAllocator() = default;
    template <class U>
    TWipingAllocator(const TWipingAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* p, std::size_t n) noexcept
    {
        SecureWipe(p, n * sizeof(T));
        std::allocator<T>().deallocate(p, n);
    }

    template <class U>
    bool operator==(const TWipingAllocator<U>&) const noexcept
    {
        return true;
    }
};

using TWipingString = std::basic_string<char, std::char_traits<char>, TWipingAllocator<char>>;

// Secret bytes: a key text, a key file, a decoded key number. The allocator wipes heap buffers; a short
// string lives inside the object, so that room is wiped on destruction and before a move overwrites
// it. Not copyable, so no copy is made by accident.
class TSecretBytes : public TWipingString
{
public:
    using TWipingString::TWipingString;
    TSecretBytes() = default;
    TSecretBytes(const TSecretBytes&) = delete;
    TSecretBytes& operator=(const TSecretBytes&) = delete;
    TSecretBytes(TSecretBytes&&) = default;
    TSecretBytes& operator=(TSecretBytes&& Other) noexcept
    {
        SecureWipe(data(), capacity());
        TWipingString::operator=(std::move(Other));
        return *this;
    }
    ~TSecretBytes() { SecureWipe(data(), capacity()); }
};
