// CryptoUtils.cpp
#include "hash/CryptoUtils.h"

void AppendHex(std::string& Out, int Digits, std::uint64_t Value)
{
    constexpr char kHex[] = "0123456789abcdef";
    // Digits above 16 have no bits of Value behind them and print as '0'; Digits of 0 or less
    // appends nothing.
    for (int i = Digits - 1; i >= 0; --i)
        Out += kHex[i < 16 ? (Value >> (4 * i)) & 0xF : 0];
}

std::string IntToHexStr(int Digits, std::uint64_t Value)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(Digits > 0 ? Digits : 0));
    AppendHex(text, Digits, Value);
    return text;
}
