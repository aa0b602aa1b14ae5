#pragma once
// RunHashDialog: the hashing window's entry operation.
#include <functional>

// Runs the hash library's self-tests, then shows the hashing window, without an owner, and returns
// when it has been closed; other windows stay usable meanwhile. A failed self-test is reported and
// ends the program. While the window is open, a call brings it to the front instead.
void RunHashDialog();

// The self-test run before the window first opens, and again after this; empty restores TestAllHashes.
// For tests.
void SetHashSelfTest(std::function<int()> SelfTest);
// How the program ends after a failed self-test; empty restores the default, which ends the
// application's event loop with EXIT_FAILURE as soon as the press that called RunHashDialog returns.
// For tests.
void SetEndProgram(std::function<void()> EndProgram);
