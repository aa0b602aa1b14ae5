#pragma once
// File jobs cut into slices: each slice of the input is read, transformed and written in the input's
// order, in large blocks, and where the work allows it several slices are transformed at once on
// worker threads. The progress callback stays on the calling thread, the job's.
#include "common/Progress.h"

#include <cstddef>
#include <cstdint>

// Bytes read, transformed and written at a time: few system calls per file, and a slice stays in its
// processor's cache between its read, its transformation and its write. A multiple of every block size.
// A fuzzing build makes slices small, so that its inputs of a few KiB reach from one slice to the next.
#ifndef VX_SLICE_SIZE
#define VX_SLICE_SIZE (1 << 20)
#endif

namespace Ciphers {

inline constexpr std::size_t kSliceSize = VX_SLICE_SIZE;

// One slice in a buffer of its own, with the job's Room bytes free before Data and after its
// kSliceSize bytes.
struct TSlice
{
    std::uint8_t* Data = nullptr;
    std::size_t Count = 0;   // bytes held from Data
    bool Last = false;       // the input ended in this slice
    std::uint64_t Index = 0; // the slice's place in the input, from 0
    int Failure = 0;         // set by a Transform that found the data bad, for Write to raise
};

// What a job does with its slices. Read and Write are called one slice at a time in the input's order;
// Transform may run on several threads at once, each on a slice of its own, between them.
class TSliceWork
{
public:
    // Fills Slice from the input and sets Count and Last (when fewer than kSliceSize bytes came); may
    // add bytes after them, within Room. An exception ends the reading, and is raised once every slice
    // before this one is written.
    virtual void Read(TSlice& Slice) = 0;
    // Throws nothing: data it finds bad (an authentication tag that fails) is marked in Failure, with
    // Count cut to what passed, and Write raises the job's error for it in the input's order.
    virtual void Transform(TSlice& Slice) = 0;
    // Writes what the slice gives; Room bytes before Data are the job's to use. An exception ends the job.
    virtual void Write(TSlice& Slice) = 0;

protected:
    ~TSliceWork() = default;
};

enum class TSliceOrder {
    Independent, // slices may be transformed at once, in any order
    InOrder,     // each slice depends on the one before it
};

// Runs Work until a slice comes back Last or something fails. OnProgress is called at the start, then
// after each slice written on its interval, always on the calling thread. Independent slices are
// spread over the processor's threads unless SizeAtOpen (the input's size, 0 when unknown) says one
// slice holds it all; InOrder slices stay on the calling thread. The first failure in the input's
// order is raised here once every thread has stopped.
void RunSlices(TSliceWork& Work, TSliceOrder Order, std::size_t Room, std::uint64_t SizeAtOpen,
               const TProgressCallback& OnProgress);

} // namespace Ciphers
