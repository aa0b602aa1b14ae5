// One row per algorithm: init, the pieces through update, final.
#include "HashAlgorithms.h"

#include <algorithm>

const std::vector<THashAlgorithm>& HashAlgorithms()
{
    static const std::vector<THashAlgorithm> algorithms = {
        // Rows are added here as the algorithm units land, e.g.
        // {"HASH_MD5", 32, [](const TPieces& pieces) {
        //      TMDState s; MDInit(s);
        //      for (auto p : pieces) MDUpdate(s, Bytes(p), static_cast<std::uint32_t>(p.size()), MD5Transform);
        //      std::string d; MDFinal(s, MD5Transform, d); return d; }},
    };
    return algorithms;
}

const THashAlgorithm* FindHashAlgorithm(std::string_view Name)
{
    const auto& all = HashAlgorithms();
    const auto it = std::find_if(all.begin(), all.end(), [&](const THashAlgorithm& a) { return a.Name == Name; });
    return it == all.end() ? nullptr : &*it;
}
