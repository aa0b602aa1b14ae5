// Sodium.cpp: sodium_init once; it may be called from several threads and again without harm.
#include "agefile/Sodium.h"

#include "common/Exception.h"

namespace Age {

void NeedSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw Exception("The cryptographic library could not be initialised");
}

} // namespace Age
