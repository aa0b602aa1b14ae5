// WindowSet.cpp: start-up order of the windows.
#include "gui/WindowSet.h"

#include "gui/Fonts.h"
#include "gui/TAgeForm.h"
#include "gui/TBlowFishForm.h"
#include "gui/TIndex.h"
#include "gui/TPassTestForm.h"
#include "gui/TRSAForm.h"
#include "gui/TRijdaelForm.h"
#include "gui/TXoRForm.h"
#include "gui/Tabout.h"

TIndex* Index = nullptr;
TXoRForm* XoRForm = nullptr;
TPassTestForm* PassTestForm = nullptr;
TRSAForm* RSAForm = nullptr;
TBlowFishForm* BlowFishForm = nullptr;
TRijdaelForm* RijdaelForm = nullptr;
Tabout* about = nullptr;
TAgeForm* AgeForm = nullptr;

// Creation handlers run in this order, so a new window goes in its place in the list.
TWindowSet::TWindowSet()
{
    InstallFontSubstitutes();
    Create(Index);
    Create(XoRForm);
    Create(PassTestForm);
    Create(RSAForm);
    Create(BlowFishForm);
    Create(RijdaelForm);
    Create(about);
    Create(AgeForm);
}

TWindowSet::~TWindowSet()
{
    while (!m_destroyers.empty()) {
        m_destroyers.back()();
        m_destroyers.pop_back();
    }
}

template <class Form>
void TWindowSet::Create(Form*& Global)
{
    Global = new Form;
    m_destroyers.push_back([&Global] {
        delete Global;
        Global = nullptr;
    });
}
