#pragma once
// The windows the program creates once at start-up; each lives until the program ends.
class TIndex;

extern TIndex* Index;

// Creates every window hidden, in start-up order, and destroys them in reverse order when it goes.
class TWindowSet
{
public:
    TWindowSet();
    ~TWindowSet();
    TWindowSet(const TWindowSet&) = delete;
    TWindowSet& operator=(const TWindowSet&) = delete;
};
