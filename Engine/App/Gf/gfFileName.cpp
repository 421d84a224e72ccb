#include "Engine/App/Gf/gfFileName.h"

#include "Engine/App/Fs/fsNativePath.h"
#include "Engine/App/Fs/fsResolveRoot.h"
#include "Engine/App/Gf/gfPakSearcher.h"
#include "Engine/Core/Env/envExceptionX.h"

namespace {

// The pak that reads of a search root's file look in, and the entry's path there; naming never fails.
const gfPakFile* HolderOf(const fsLocator& file, fsLocator& entry) {
    try {
        return gfPakSearcher::FindPak(file, entry);
    } catch (const envExceptionX&) {
        return nullptr; // a name that no entry can have
    }
}

} // namespace

std::string gfFileName(const fsLocator& file) {
    const fsLocator* pak = file.GetArchive();
    fsLocator entry;
    if (!pak)
        if (const gfPakFile* holder = HolderOf(file, entry))
            pak = &holder->GetLocator();
    if (pak) {
        std::string name;
        fsJoinComponents(entry.GetComponentCount() > 0 ? entry : file, name);
        return name + " in " + gfFileName(*pak);
    }
    fsLocator onDisc = file;
    try {
        fsResolveRoot(onDisc);
    } catch (const envExceptionX&) {
        // A root without directories: the components are all there is to name.
    }
    std::string path;
    fsLocatorToNativePath(onDisc, path);
    return path;
}

fsLocator gfPakEntryLocator(const fsLocator& pak, const fsLocator& entry) {
    fsLocator located = entry;
    located.SetArchive(pak);
    return located;
}
