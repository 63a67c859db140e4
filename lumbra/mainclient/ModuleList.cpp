/*
 * Finds the game modules on disk and starts them. ScanModules walks the folders below GAMES, reads
 * each mod.inf into a ModuleInfo and puts the cashier aside from the ordinary list. StartModule
 * and StartCashier both go through LaunchModule, which calls the hook, and RunInFolder, which
 * enters the module's folder before ExecModule starts the program. Relative paths are used
 * throughout, so the current folder is shared state: scanning and launching must begin in the
 * program's own folder and go back to it.
 */
#include "lumbra/mainclient/ModuleList.h"

#include <cctype>
#include <cstring>
#include <string>

#include "lumbra/mainclient/Report.h"
#include "platform/kernel/files.h"
#include "platform/kernel/path.h"
#include "platform/kernel/process.h"

namespace lumbra::mainclient {

namespace {

constexpr std::size_t kFolderTextMax = 160;
constexpr const char* kCashierExe = "cashier.exe";

BeforeLaunchHook beforeLaunch;

bool RememberFolder(std::string& out)
{
    char buf[kFolderTextMax];
    const win::DWORD n = win::GetCurrentDirectory(sizeof buf, buf);
    // GetCurrentDirectory gives the length without the NUL, or the size it needs when the buffer
    // is too small. A path of 159 characters fits; one of 160 is refused.
    if (n == 0 || n >= sizeof buf)
        return false;
    out.assign(buf, n);
    return true;
}

bool EqualsNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

int NoCashier()
{
    Box(nullptr, "Can't find any cashier module: You are not able to transfer money without it",
        "FATAL ERROR");
    return 0;
}

// One folder below GAMES (the current folder is GAMES): its entry, or null.
std::unique_ptr<ModuleInfo> ReadFolder(const char* folderName)
{
    if (std::strlen(folderName) > kFolderNameMax) {
        LogLine(std::string("GAMES\\") + folderName + ": folder name longer than " +
                std::to_string(kFolderNameMax) + " characters; module left out");
        return nullptr;
    }
    std::string games;
    // The folder is remembered before it is left, so a failure here returns with GAMES still
    // current.
    if (!RememberFolder(games) || !win::SetCurrentDirectory(folderName))
        return nullptr;
    std::unique_ptr<ModuleInfo> entry;
    if (std::FILE* f = win::fopen("mod.inf", "rb")) {
        auto info = std::make_unique<ModuleInfo>();
        if (ReadModuleInfo(*info, f)) {
            // The result needs no check: the length test above guarantees a fit. 22 characters
            // plus the 7 of "GAMES\" and "\" make 29, which leaves one of the 30 for the NUL.
            info->SetFolder(folderName);
            entry = std::move(info);
        } else {
            LogLine(std::string("GAMES\\") + folderName + ": bad mod.inf; module left out");
        }
        std::fclose(f);
    }
    // Reached with or without a usable mod.inf. Without it the scan would look for the next folder
    // inside this one.
    win::SetCurrentDirectory(games.c_str());
    return entry;
}

} // namespace

void ModuleList::Clear()
{
    entries.clear();
    cursor = 0;
    count = 0;
    firstVisible = 0;
    cashier.reset();
}

const ModuleInfo* ModuleList::At(int index) const
{
    if (index < 0 || index >= Size())
        return nullptr;
    return entries[static_cast<std::size_t>(index)].get();
}

int ModuleList::CurrentIdStringIs(const char* text) const
{
    // HasCurrent comes first because entries[cursor] must not be read past the end of the list.
    return HasCurrent() && std::strcmp(entries[cursor]->idstring, text) == 0 ? 1 : 0;
}

void ModuleList::RemoveCurrent()
{
    if (!HasCurrent())
        return;
    // The cursor stays put and now stands on the entry that followed, so a loop that removes must
    // not also advance after a removal.
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(cursor));
    --count;
}

int ModuleList::FindModuleByIdString(const char* text) const
{
    // With duplicate id strings the first in scan order wins; -1 means none was found.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (std::strcmp(entries[i]->idstring, text) == 0)
            return static_cast<int>(i);
    return -1;
}

int ScanModules(ModuleList& list)
{
    list.Clear();
    std::string home;
    if (!RememberFolder(home)) {
        Box(nullptr, "Can't get the current directory", "FATAL ERROR");
        return NoCashier();
    }
    if (!win::SetCurrentDirectory("GAMES/")) {
        Box(nullptr, "Can't set subdirectory GAMES", "ERROR");
        win::SetCurrentDirectory(home.c_str());
        return NoCashier();
    }
    win::_finddata_t found;
    const intptr_t handle = win::_findfirst("*.*", &found);
    if (handle == -1) {
        Box(nullptr, "Can't find *.*", "ERROR");
        win::SetCurrentDirectory(home.c_str());
        return 0;
    }
    int count = 0;
    // more starts at 0 because _findfirst has already filled found. _findnext returns 0 while
    // entries remain, and continue still reaches it.
    for (int more = 0; more == 0; more = win::_findnext(handle, &found)) {
        // Skips plain files, "." and "..", and also other folders whose names begin with a dot.
        if (!(found.attrib & win::_A_SUBDIR) || found.name[0] == '.')
            continue;
        std::unique_ptr<ModuleInfo> entry = ReadFolder(found.name);
        if (!entry)
            continue;
        // The cashier is kept out of both the list and count. With four good folders, one of them
        // the cashier, count is 3.
        if (EqualsNoCase(entry->exefile, kCashierExe)) {
            list.SetCashier(std::move(entry));
        } else {
            list.Add(std::move(entry));
            ++count;
        }
    }
    win::_findclose(handle);
    list.SetCount(count);
    list.Rewind();
    win::SetCurrentDirectory(home.c_str());
    return list.Cashier() ? 1 : NoCashier();
}

void SetBeforeLaunchHook(BeforeLaunchHook hook)
{
    beforeLaunch = std::move(hook);
}

int StartModule(const ModuleList& list, int index, int showCommand)
{
    const ModuleInfo* entry = list.At(index);
    if (!entry) {
        Box(nullptr, "Internal error: Can't find module to run", "ERROR");
        return 0;
    }
    return LaunchModule(*entry, showCommand);
}

int StartCashier(const ModuleList& list)
{
    if (!list.Cashier()) {
        Box(nullptr, "Internal error: Can't find module to run", "ERROR");
        return 0;
    }
    return LaunchModule(*list.Cashier(), win::SW_SHOWDEFAULT);
}

int LaunchModule(const ModuleInfo& entry, int showCommand)
{
    // The hook runs before the folder changes, so it still sees the program's own current folder.
    if (beforeLaunch)
        beforeLaunch();
    return RunInFolder(entry, showCommand);
}

int RunInFolder(const ModuleInfo& entry, int showCommand)
{
    std::string home;
    if (!RememberFolder(home)) {
        Box(nullptr, "Can't get the current directory", "ERROR");
        return 0;
    }
    // The started program inherits the current folder, which lets it find its own files.
    // entry.folder is relative, such as "GAMES\name\", so this works only from the program's
    // folder.
    if (!win::SetCurrentDirectory(entry.folder)) {
        const std::string text = std::string("Can't set the subdir: ") + entry.folder;
        Box(nullptr, text.c_str(), "ERROR");
        return 0;
    }
    const int ok = ExecModule(entry, showCommand);
    // The way back is taken whether or not the start succeeded. The result is 1 only when both
    // worked, because the next relative path depends on the return.
    const bool back = win::SetCurrentDirectory(home.c_str()) != 0;
    return ok && back ? 1 : 0;
}

int ExecModule(const ModuleInfo& entry, int showCommand)
{
    const win::UINT result = win::WinExec(entry.exefile, static_cast<win::UINT>(showCommand));
    // WinExec reports success with values above 31; lower ones are error codes, and those not
    // listed keep "Unknown error".
    if (result > 31)
        return 1;
    const char* text = "Unknown error";
    switch (result) {
    case 0:
        text = "The system is out of memory or resources";
        break;
    case 2:
        text = "The .EXE file was not found";
        break;
    case 3:
        text = "The file path is not found";
        break;
    case 11:
        text = "The .EXE file is invalid";
        break;
    default:
        break;
    }
    LogLine(std::string("starting ") + entry.folder + entry.exefile + ": " + text);
    Box(nullptr, text, "ERROR executing file");
    return 0;
}

} // namespace lumbra::mainclient
