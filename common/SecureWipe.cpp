// SecureWipe.cpp: the one place that clears secrets, through the C library's explicit_bzero.
#include "common/SecureWipe.h"

#include <string.h>

void SecureWipe(void* Data, std::size_t Size)
{
    explicit_bzero(Data, Size);
}
