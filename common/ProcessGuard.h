#pragma once
// Keys and passwords live in the process's memory, so the memory is kept to the process: a crash
// writes no core file, and no other process (another user's debugger, a program of the same user)
// may attach to it or read it through /proc. VEXILOCK_ALLOW_CORE_DUMPS=1 in the environment leaves
// both as they were, for debugging.

// Called first thing in main(), before any secret is read.
void GuardProcessMemory();
