// Windows.cpp: start-up order of the windows.
#include "Windows.h"

#include "Fonts.h"
#include "TIndex.h"

TIndex* Index = nullptr;

TWindowSet::TWindowSet()
{
    InstallFontSubstitutes();
    Index = new TIndex;
}

TWindowSet::~TWindowSet()
{
    delete Index;
    Index = nullptr;
}
