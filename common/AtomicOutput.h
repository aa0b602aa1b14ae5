#pragma once
// Outputs that appear whole or not at all. A regular file, or a name where nothing is yet, is written
// to a scratch file created beside it (exclusively, readable by its owner only) and renamed over it
// only when the job commits; a job that fails, throws or is interrupted leaves the target exactly as
// it was. A device, a FIFO or a descriptor the caller owns (standard output) is written directly.
// Failures are returned with errno set, as the chunk I/O does, so each engine raises its own error.
#include "common/FileDescriptors.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

enum class TNewFileAccess { Everyone, OwnerOnly };
// How a scratch file takes its target's place: rename(2).
using TRename = int (*)(const char* From, const char* To);

class TOutputFile
{
public:
    TOutputFile() = default;
    // Opens Name for a new content. A symbolic link is followed, so the file it names receives the
    // content and the link stays; links are followed as open(O_CREAT) follows them (OutputTarget), so
    // another user's link in a sticky shared folder is refused (EACCES). Stale scratch files of the
    // same target, whose writer no longer runs, are removed first (ScratchFiles). Not open on failure
    // (errno says why): a missing directory, a directory as Name, a FIFO with no reader, no room or
    // no permission for the scratch file.
    // Access says who may read the result: OwnerOnly makes it 0600 whatever it was; Everyone gives
    // a new file 0666 less the umask and keeps an existing file's permissions.
    explicit TOutputFile(const std::string& Name, TNewFileAccess Access = TNewFileAccess::Everyone);
    // A descriptor the caller keeps open and owns: written directly, nothing renamed or removed.
    static TOutputFile OnDescriptor(int Fd);

    TOutputFile(TOutputFile&& Other) noexcept;
    TOutputFile& operator=(TOutputFile&&) = delete;
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;
    // Removes the scratch file unless the job committed.
    ~TOutputFile();

    [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }
    [[nodiscard]] int Fd() const { return m_fd; }

    // Sets aside room for the first Bytes of a scratch file before they are written, where the file
    // system can: one allocation instead of one per written page. A hint, so it reports nothing: the
    // writes meet any lack of room as before. The file's size still grows only as bytes are written, and
    // room reserved past the last byte written would stay allocated: Bytes is at most what the job writes.
    void Reserve(std::uint64_t Bytes);

    // Every byte is written and the close is checked (a full disk may show only then); the scratch
    // file gets its final permissions. False on failure, errno set; the target is still as it was.
    [[nodiscard]] bool Finish();
    // Finish, then the scratch file replaces the target in one step. False on failure, errno set.
    [[nodiscard]] bool Commit();

private:
    friend std::optional<std::size_t> CommitTogether(std::span<TOutputFile* const> Outputs, TRename Rename);
    [[nodiscard]] bool Replace(TRename Rename);
    void Discard() noexcept;
    void Forget() noexcept; // the scratch file is no longer this output's to remove

    int m_fd = -1;
    bool m_ownsFd = true;
    int m_lock = -1;       // holds the scratch file's lock until it is renamed or removed
    std::string m_scratch; // empty when written directly
    std::string m_target;  // the name the scratch file is renamed to: links resolved
    unsigned m_mode = 0;   // the permissions the result gets
    int m_slot = -1;       // in the list of scratch files removed on a signal
};

// Finishes every output, then replaces every target or none (a key pair): each old file is kept
// under a second name, the scratch file's name and ".old" (a hard link, or the file moved there
// where no link can be made), until all the scratch files are in place; then the second names go.
// When a step fails, or SIGINT, SIGTERM or SIGHUP arrives meanwhile (held until the group is
// whole, ScratchFiles), every old file is put back. Nothing when all are committed; else which
// output failed, errno set, with every target as it was. Only SIGKILL or a power cut between the
// renames can leave a group half replaced, with the old files under their second names. Rename is
// rename(2); tests pass one that fails or is interrupted.
[[nodiscard]] std::optional<std::size_t> CommitTogether(std::span<TOutputFile* const> Outputs,
                                                        TRename Rename = &::rename);
