// The limit on registry changes; without one (the normal case) every change is made.
#include "store/RegistryChanges.h"

namespace {
int remaining = -1;
long made = 0;
}

void LimitRegistryChanges(int count)
{
    remaining = count;
}

bool MayChangeRegistry()
{
    if (remaining == 0)
        return false;
    if (remaining > 0)
        --remaining;
    ++made;
    return true;
}

long RegistryChangesMade()
{
    return made;
}
