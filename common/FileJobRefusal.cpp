// FileJobRefusal.cpp: the one identity test of a job's source and target.
#include "common/FileJobRefusal.h"

#include "common/FileIdentity.h"

TFileJobRefusal FileJobRefusal(const std::string& Source, const std::string& Target, TNameCheck NameCheck)
{
    if (NameCheck == TNameCheck::EqualNamesRefused && Source == Target)
        return TFileJobRefusal::SameFile;
    if (!FileExists(Source))
        return TFileJobRefusal::SourceNotFound;
    if (SameDestination(Source, Target))
        return TFileJobRefusal::SameFile;
    return TFileJobRefusal::None;
}
