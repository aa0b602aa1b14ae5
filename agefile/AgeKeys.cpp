// AgeKeys.cpp: X25519 keys in Bech32, identity and recipients files.
#include "agefile/AgeKeys.h"
