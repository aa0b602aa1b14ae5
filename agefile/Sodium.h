#pragma once
// libsodium, made ready once per process before its first use.
#include <sodium.h>

namespace Age {

// Initialises libsodium (its random source, its choice of code for this processor); throws Exception
// when it cannot.
void NeedSodium();

} // namespace Age
