// DescriptorStream.cpp: a stream buffer that drains through the checked chunk writes.
#include "cli/DescriptorStream.h"

#include "common/FileDescriptors.h"

#include <cerrno>
#include <cstdint>

TDescriptorBuf::TDescriptorBuf(int Fd) : m_fd(Fd)
{
    // The whole array is the put area: characters gather there until overflow or sync drains them.
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

bool TDescriptorBuf::Drain()
{
    // The count is taken before the put area is reset. The reset happens even on failure, so a
    // failed stream keeps accepting and discarding bytes instead of overflowing again and again.
    const auto count = static_cast<std::size_t>(pptr() - pbase());
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    // Once a write has failed, later buffered bytes are dropped unwritten, and m_failure keeps the
    // first errno.
    if (count == 0 || m_failure)
        return m_failure == 0;
    if (!WriteChunk(m_fd, reinterpret_cast<const std::uint8_t*>(m_buffer.data()), count))
        m_failure = errno;
    return m_failure == 0;
}

TDescriptorBuf::int_type TDescriptorBuf::overflow(int_type Byte)
{
    if (!Drain())
        return traits_type::eof();
    // An eof argument only drains the buffer; any other byte starts the emptied buffer.
    if (!traits_type::eq_int_type(Byte, traits_type::eof()))
        sputc(traits_type::to_char_type(Byte));
    return traits_type::not_eof(Byte);
}

int TDescriptorBuf::sync()
{
    return Drain() ? 0 : -1;
}

int TDescriptorStream::FlushFailure()
{
    flush();
    return m_buf.Failure();
}
