#pragma once
// Scratch files beside their targets, named "." NAME ".vexilock-" and six letters or digits: created
// exclusively, 0600 and locked (flock) for as long as their writer holds them open; listed for the
// signal handlers that remove them; and removed by the next writer of the same target once the
// writer that left them (killed by SIGKILL, crashed) holds their lock no more.
#include <string>

// A new scratch file in Folder for the target named Base there, created once the stale scratch files
// of that target are removed. Its name goes to Name. The lock lasts while the descriptor returned,
// or a duplicate of it, is open. -1 on failure, errno set.
int CreateScratchFile(const std::string& Folder, const std::string& Base, std::string& Name);

// The scratch files open at this moment, which the handlers walk without allocating: Remember gives
// a slot, or -1 when all are taken (the file is then still removed on failure, only not on a signal).
int RememberScratchFile(const std::string& Name);
void ForgetScratchFile(int Slot);

// Installs handlers for SIGINT, SIGTERM and SIGHUP that remove every scratch file still listed and
// then end the process by the same signal, as if unhandled. A signal the process was started with
// ignored (nohup, `trap '' INT`, a background job's SIGINT) stays ignored. SIGXFSZ is ignored, so a
// write past the file-size limit (ulimit -f) fails with EFBIG and the job cleans up and says why,
// as on a full disk.
void RemoveScratchFilesOnSignals();

// For a group of outputs that replace their targets together, one group at a time: while the
// signals are held, one that arrives is only recorded, so the group is put in place or restored
// whole first. Hold is false when the process is already ending by a signal (or a group holds them).
// Release ends the hold and, when a signal came, removes the listed scratch files and ends the
// process by it.
[[nodiscard]] bool HoldCleanupSignals();
[[nodiscard]] bool HeldSignalArrived();
void ReleaseCleanupSignals();
