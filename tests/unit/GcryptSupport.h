#pragma once
// libgcrypt's digests as lowercase hex, for tests that compare ours with an independent library.
#include "tests/unit/DifferentialSupport.h"

#include <gcrypt.h>
#include <string>
#include <string_view>
#include <vector>

// libgcrypt must be told its version check has run before it hashes anything.
inline bool GcryptReady()
{
    static const bool ready = [] {
        if (!gcry_check_version(nullptr))
            return false;
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    return ready;
}

// The digest of libgcrypt's algorithm (GCRY_MD_GOSTR3411_94), or "" when libgcrypt lacks it.
inline std::string GcryptDigest(int Algorithm, std::string_view message)
{
    if (!GcryptReady() || gcry_md_test_algo(Algorithm) != 0)
        return "";
    std::vector<unsigned char> out(gcry_md_get_algo_dlen(Algorithm));
    gcry_md_hash_buffer(Algorithm, out.data(), message.data(), message.size());
    return ToHex(out.data(), out.size());
}
