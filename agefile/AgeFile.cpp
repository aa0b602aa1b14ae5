// AgeFile.cpp: the header, the STREAM payload and the armor.
#include "agefile/AgeFile.h"
