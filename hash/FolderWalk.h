#pragma once
// The regular files under a folder, as lists of digests name them: each folder's entries in byte
// order of their names, so that two walks of the same tree list the same files in the same order.
// Links to regular files are followed and named by the link; links to folders are not walked (a link
// back up would never end); what is no regular file is passed over, with the reason.
#include <functional>
#include <string>

struct TFolderWalk
{
    std::function<void(const std::string& Path)> OnFile;
    // A FIFO, a device, a socket, a link to nothing, a loop of links or a link to a folder.
    std::function<void(const std::string& Path, const std::string& Why)> OnPassedOver;
    // A folder whose entries could not all be read (Error is an errno value); the entries read
    // before the failure are still walked unless this throws.
    std::function<void(const std::string& Folder, int Error)> OnUnreadableFolder;
};

// Walks Name when it is a folder (or a link to one); anything else is given to OnFile as it is,
// so that opening it reports what is wrong. Paths are Name with the entries' names appended.
void WalkFolder(const std::string& Name, const TFolderWalk& Walk);
