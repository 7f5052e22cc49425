// Every call that changes the program's registry data goes through here, so
// that the order of those calls can be checked: a test may stop a save after
// any number of them, as a process killed at that moment would stop.
#pragma once

// After count more changes every further one is refused; -1 lifts the limit.
void LimitRegistryChanges(int count);
// Counts one change; false when the limit refuses it (nothing must be written then).
bool MayChangeRegistry();
// The changes made since the program started.
long RegistryChangesMade();
