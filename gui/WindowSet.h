#pragma once
// The windows the program creates once at start-up; each lives until the program ends.
#include <functional>
#include <vector>

class TIndex;
class TXoRForm;
class TPassTestForm;
class TRSAForm;
class TBlowFishForm;
class TRijdaelForm;
class Tabout;
class TAgeForm;

extern TIndex* Index;
extern TXoRForm* XoRForm;
extern TPassTestForm* PassTestForm;
extern TRSAForm* RSAForm;
extern TBlowFishForm* BlowFishForm;
extern TRijdaelForm* RijdaelForm;
extern Tabout* about;
extern TAgeForm* AgeForm;

// Creates every window hidden, in start-up order, and destroys them in reverse order when it goes.
class TWindowSet
{
public:
    TWindowSet();
    ~TWindowSet();
    TWindowSet(const TWindowSet&) = delete;
    TWindowSet& operator=(const TWindowSet&) = delete;

private:
    template <class Form>
    void Create(Form*& Global);

    std::vector<std::function<void()>> m_destroyers; // in creation order
};
