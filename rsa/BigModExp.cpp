// BigModExp.cpp: modular exponentiation, left to right over two-bit groups of the exponent.
#include "BigNumber.h"

#include "BigScratch.h"

void BigModExp(TDigit* a, const TDigit* b, const TDigit* c, int cn, const TDigit* d, int dn)
{
    TScratch<MaxDigits> power1, power2, power3, t;
    BigAssignZero(t, dn);
    t[0] = 1;
    const int ed = BigDigitCount(c, cn);
    if (ed > 0 && !BigIsZero(d, dn)) {
        TDigit* const powers[4] = {nullptr, power1, power2, power3};
        BigAssign(power1, b, dn);
        BigModMult(power2, power1, b, d, dn);
        BigModMult(power3, power2, b, d, dn);
        bool leading = true;
        for (int i = ed - 1; i >= 0; --i)
            for (int bit = 30; bit >= 0; bit -= 2) {
                const unsigned group = (c[i] >> bit) & 3;
                if (leading && group == 0)
                    continue;
                leading = false;
                BigModMult(t, t, t, d, dn);
                BigModMult(t, t, t, d, dn);
                if (group != 0)
                    BigModMult(t, t, powers[group], d, dn);
            }
    }
    BigAssign(a, t, dn);
}
