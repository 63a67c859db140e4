// A program's resources, declared in one C++ file: its string table, dialog
// templates, menus, accelerators, and the files of its bitmaps, icons, cursors and
// waves in its asset folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"

namespace win {

struct StringResource {
    UINT id = 0;
    const char* text = "";
};

// A resource kept in a file; found by id, or by name when the program names it.
struct FileResource {
    int id = 0;
    const char* name = nullptr;
    const char* file = "";
};

struct ResourceTable {
    // Folder of the files, relative to the program's own folder (or absolute).
    std::string assetFolder = {};
    std::vector<StringResource> strings = {};
    std::vector<DialogTemplate> dialogs = {};
    std::vector<MenuTemplate> menus = {};
    std::vector<AcceleratorTemplate> accelerators = {};
    std::vector<FileResource> bitmaps = {};
    std::vector<FileResource> icons = {};
    std::vector<FileResource> cursors = {};
    std::vector<FileResource> waves = {};
};

// The program's table; installs the bitmap and wave loaders of the drawing and
// sound layers. The table must outlive its use (a static of the resource file).
void SetResourceTable(const ResourceTable* table);
const ResourceTable* Resources();

// Resource types of FindResource.
inline const LPCSTR RT_CURSOR = MAKEINTRESOURCE(1);
inline const LPCSTR RT_BITMAP = MAKEINTRESOURCE(2);
inline const LPCSTR RT_ICON = MAKEINTRESOURCE(3);
inline constexpr const char* RT_WAVE = "WAVE";

struct HRSRC__;
using HRSRC = HRSRC__*;

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);
HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);

namespace ui {
const DialogTemplate* FindDialogTemplate(LPCSTR name);
const MenuTemplate* FindMenuTemplate(LPCSTR name);
const AcceleratorTemplate* FindAcceleratorTemplate(LPCSTR name);
// The bytes of a file resource of the list (bitmaps, waves, ...).
std::optional<std::vector<uint8_t>> LoadFileResource(const std::vector<FileResource>& list, LPCSTR name);
} // namespace ui

} // namespace win
