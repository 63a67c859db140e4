/*
 * Answers resource lookups from a table compiled into the program, reading bitmaps, icons, cursors
 * and waves from files on demand. SetResourceTable comes first; until then the lookups find
 * nothing. Templates and strings are served straight from the table. File resources go through
 * FindResource, LoadResource and LockResource, which pass the same cached Found object along under
 * different handle types, while LoadFileResource reads the file anew at each call.
 */
#include "platform/ui/resources.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/gdi/bitmaps.h"
#include "platform/kernel/files.h"
#include "platform/kernel/path.h"
#include "platform/media/playsound.h"
#include "platform/ui/item_list.h"

namespace win {
namespace {

// Null until SetResourceTable runs. The table is not owned or copied here.
std::atomic<const ResourceTable*> gTable{nullptr};

// A resource name matches an entry by id (MAKEINTRESOURCE), by name, or by "#id".
bool NameMatches(LPCSTR name, int id, const char* entryName)
{
    if (!name)
        return false;
    // This test comes before the name is read as text: an integer name is a small number in a
    // pointer's place and must not be dereferenced.
    if (IS_INTRESOURCE(name))
        return static_cast<int>(reinterpret_cast<uintptr_t>(name)) == id;
    // "#12" matches the entry with id 12.
    if (name[0] == '#')
        return std::atoi(name + 1) == id;
    return entryName && ui::CompareNoCase(name, entryName) == 0;
}

// Passes no entry name, so templates are found by id or "#id" alone; with duplicate ids the first
// in the list wins.
template <class T> const T* FindById(const std::vector<T>& list, LPCSTR name)
{
    for (const T& t : list)
        if (NameMatches(name, t.id, nullptr))
            return &t;
    return nullptr;
}

// The folder of the program's files, as a path the file calls accept.
std::string AssetFolder(const ResourceTable& t)
{
    // A leading slash or backslash, or a colon as second character, marks an absolute folder.
    // Otherwise it is joined to the module's folder: "C:\app\game.exe" and "res" give
    // "C:\app\res".
    if (!t.assetFolder.empty() && (t.assetFolder[0] == '/' || t.assetFolder[0] == '\\' ||
                                   (t.assetFolder.size() > 1 && t.assetFolder[1] == ':')))
        return t.assetFolder;
    char module[1024] = {};
    GetModuleFileName(nullptr, module, sizeof module);
    std::string dir = module;
    size_t cut = dir.find_last_of("\\/");
    dir = cut == std::string::npos ? std::string(".") : dir.substr(0, cut);
    return t.assetFolder.empty() ? dir : dir + "\\" + t.assetFolder;
}

// A file that cannot be opened gives nullopt, while an empty file gives an empty vector, so
// callers can tell them apart.
std::optional<std::vector<uint8_t>> ReadFile(const std::string& path)
{
    std::FILE* f = win::fopen(path.c_str(), "rb");
    if (!f)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    return bytes;
}

// A found resource: which list, which entry; loaded bytes stay for the process.
struct Found {
    const std::vector<FileResource>* list = nullptr;
    const FileResource* entry = nullptr;
    std::vector<uint8_t> bytes;
    bool loaded = false;
};
std::mutex gFoundMutex;
// Keyed by the address of the table entry, so finding the same entry again gives the same handle.
// The handles are raw pointers to these objects, so an entry must not be erased while a handle may
// be in use.
std::map<const FileResource*, std::unique_ptr<Found>> gFound;

const std::vector<FileResource>* ListOfType(const ResourceTable& t, LPCSTR type)
{
    if (!type)
        return nullptr;
    // The predefined types are integers in pointer form and are compared as pointers; only a type
    // given as text may go to the comparison with "WAVE".
    if (IS_INTRESOURCE(type)) {
        if (type == RT_BITMAP)
            return &t.bitmaps;
        if (type == RT_ICON)
            return &t.icons;
        if (type == RT_CURSOR)
            return &t.cursors;
        return nullptr;
    }
    if (ui::CompareNoCase(type, RT_WAVE) == 0)
        return &t.waves;
    return nullptr;
}

} // namespace

void SetResourceTable(const ResourceTable* table)
{
    gTable = table;
    // The three callbacks ask Resources() at each call instead of capturing the table, so they
    // follow a later change of table. Here 0 means that no entry has the name.
    detail::SetCursorNameLookup([](bool icon, LPCSTR name) -> WORD {
        const ResourceTable* t = Resources();
        if (!t)
            return 0;
        for (const FileResource& r : icon ? t->icons : t->cursors)
            if (r.name && ui::CompareNoCase(name, r.name) == 0)
                return static_cast<WORD>(r.id);
        return 0;
    });
    SetBitmapResourceLoader([](HINSTANCE, LPCSTR name) {
        const ResourceTable* t = Resources();
        return t ? ui::LoadFileResource(t->bitmaps, name) : std::nullopt;
    });
    media::SetWaveResourceLoader([](HMODULE, LPCSTR name) {
        const ResourceTable* t = Resources();
        return t ? ui::LoadFileResource(t->waves, name) : std::nullopt;
    });
}

const ResourceTable* Resources()
{
    return gTable.load();
}

namespace ui {

const DialogTemplate* FindDialogTemplate(LPCSTR name)
{
    const ResourceTable* t = Resources();
    return t ? FindById(t->dialogs, name) : nullptr;
}

const MenuTemplate* FindMenuTemplate(LPCSTR name)
{
    const ResourceTable* t = Resources();
    return t ? FindById(t->menus, name) : nullptr;
}

const AcceleratorTemplate* FindAcceleratorTemplate(LPCSTR name)
{
    const ResourceTable* t = Resources();
    return t ? FindById(t->accelerators, name) : nullptr;
}

std::optional<std::vector<uint8_t>> LoadFileResource(const std::vector<FileResource>& list, LPCSTR name)
{
    const ResourceTable* t = Resources();
    if (!t)
        return std::nullopt;
    for (const FileResource& r : list)
        if (NameMatches(name, r.id, r.name))
            return ReadFile(AssetFolder(*t) + "\\" + r.file);
    return std::nullopt;
}

} // namespace ui

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // Terminated before the search, so an unknown id leaves an empty string and not old contents.
    buffer[0] = 0;
    const ResourceTable* t = Resources();
    if (!t)
        return 0;
    for (const StringResource& s : t->strings)
        if (s.id == id) {
            // The size counts the terminator: "Hello" into a buffer of 4 copies "Hel" and returns
            // 3.
            size_t n = std::min(std::strlen(s.text), static_cast<size_t>(size - 1));
            std::memcpy(buffer, s.text, n);
            buffer[n] = 0;
            return static_cast<int>(n);
        }
    return 0;
}

HRSRC FindResource(HMODULE, LPCSTR name, LPCSTR type)
{
    const ResourceTable* t = Resources();
    if (!t)
        return nullptr;
    const std::vector<FileResource>* list = ListOfType(*t, type);
    if (!list)
        return nullptr;
    for (const FileResource& r : *list)
        if (NameMatches(name, r.id, r.name)) {
            // The lock covers both the lookup and the creation, so two threads asking for one
            // entry get the same object.
            std::lock_guard g(gFoundMutex);
            auto& f = gFound[&r];
            if (!f) {
                f = std::make_unique<Found>();
                f->list = list;
                f->entry = &r;
            }
            return reinterpret_cast<HRSRC>(f.get());
        }
    return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    if (!resource)
        return nullptr;
    auto* f = reinterpret_cast<Found*>(resource);
    std::lock_guard g(gFoundMutex);
    if (!f->loaded) {
        const ResourceTable* t = Resources();
        auto bytes = t ? ReadFile(AssetFolder(*t) + "\\" + f->entry->file) : std::nullopt;
        // A failed read leaves loaded false, so a later call tries the file again.
        if (!bytes)
            return nullptr;
        f->bytes = std::move(*bytes);
        f->loaded = true;
    }
    return reinterpret_cast<HGLOBAL>(f);
}

LPVOID LockResource(HGLOBAL data)
{
    if (!data)
        return nullptr;
    auto* f = reinterpret_cast<Found*>(data);
    // Null until LoadResource has succeeded. The bytes are set once and then kept, so the pointer
    // stays valid without an unlock.
    return f->loaded ? f->bytes.data() : nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    if (!resource)
        return 0;
    // The table holds no sizes, so the file must be loaded to measure it. This happens before the
    // lock is taken, because LoadResource locks the same mutex and std::mutex is not recursive.
    LoadResource(nullptr, resource);
    auto* f = reinterpret_cast<Found*>(resource);
    std::lock_guard g(gFoundMutex);
    return f->loaded ? static_cast<DWORD>(f->bytes.size()) : 0;
}

BOOL FreeResource(HGLOBAL)
{
    // Nothing is released, as loaded bytes stay cached; FALSE is this call's answer for success.
    return FALSE;
}

} // namespace win
