#pragma once
// Descriptors 0, 1 and 2 as the process found them. One that the caller closed (`<&-`, `>&-`) would
// be taken by the next file the program opens, which would then be read as standard input or receive
// what is printed; /dev/null holds its number instead.
#include <optional>

// The descriptors that stand for standard input, output and error: -1 for one that was closed, so
// that reading or writing it fails as on a closed descriptor.
struct TStandardDescriptors
{
    int In = 0, Out = 1, Err = 2;
};

// Puts /dev/null on every standard descriptor that is closed. Called first thing in main(), before
// anything is opened; nothing when /dev/null cannot be opened (errno says why).
std::optional<TStandardDescriptors> HoldClosedStandardDescriptors();
