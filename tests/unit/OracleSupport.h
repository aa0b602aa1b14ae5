#pragma once
// What every test that compares with another library needs: seeded random bytes, and OpenSSL's
// legacy and default providers (loading one by hand stops the default one loading by itself; both
// are unloaded at exit, before OpenSSL's own clean-up, or LeakSanitizer reports them).
#include <openssl/provider.h>
#include <random>
#include <string>

inline std::string RandomBytes(std::mt19937& rng, std::size_t Size)
{
    std::string bytes(Size, '\0');
    for (auto& c : bytes)
        c = static_cast<char>(rng());
    return bytes;
}

struct TOpenSslProviders
{
    OSSL_PROVIDER* Legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER* Default = OSSL_PROVIDER_load(nullptr, "default");
    ~TOpenSslProviders()
    {
        for (OSSL_PROVIDER* provider : {Default, Legacy})
            if (provider)
                OSSL_PROVIDER_unload(provider);
    }
};
