// One module folder's description, read from its mod.inf: a C-style record of fixed text
// fields, each NUL-terminated within its width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace lumbra::mainclient {

// Largest mod.inf read; a bigger one leaves its folder out.
inline constexpr long kModInfMax = 32768;

inline constexpr std::size_t kNameWidth = 64;
inline constexpr std::size_t kLoadStringWidth = 64;
inline constexpr std::size_t kExeFileWidth = 16;
inline constexpr std::size_t kIdTextWidth = 10;
inline constexpr std::size_t kVersionTextWidth = 16;
inline constexpr std::size_t kIdStringWidth = 48;
inline constexpr std::size_t kFolderWidth = 30;
inline constexpr std::size_t kPictureWidth = 16;
// "GAMES\" + name + "\" must leave room for the NUL in the folder field.
inline constexpr std::size_t kFolderNameMax = kFolderWidth - 1 - 7;

struct ModuleInfo {
    char name[kNameWidth];
    char loadstring[kLoadStringWidth];
    char exefile[kExeFileWidth];
    char idText[kIdTextWidth];
    int32_t id;
    char versionText[kVersionTextWidth];
    double version;
    char idstring[kIdStringWidth];
    char folder[kFolderWidth];
    char picture[kPictureWidth];

    ModuleInfo() { Clear(); }
    void Clear();
    // "GAMES\<folderName>\"; 0 (and nothing changed) when the name does not fit.
    int SetFolder(const char* folderName);

    const char* ExeFile() const { return exefile; }
    int32_t Id() const { return id; }
    const char* IdString() const { return idstring; }
    double Version() const { return version; }
    const char* Picture() const { return picture; }
    const char* Folder() const { return folder; }
};

// Copies the value of `key` into `field` (width counts the NUL). 1 when found and it fits.
// Lines may end in CR LF or LF alone: a CR is dropped only when it is there.
int FindInfKey(const char* text, std::size_t size, const char* key, char* field, std::size_t width);

// Fills `record` from an open mod.inf; the module folder is the current folder, where the
// exe file and the picture must exist. 1, or 0 after a box (a file over kModInfMax gives 0
// with a log line only).
int ReadModuleInfo(ModuleInfo& record, std::FILE* file);

// The same over bytes already read (the fuzz target and the reader share it).
int ParseModuleInfo(ModuleInfo& record, const char* text, std::size_t size);

} // namespace lumbra::mainclient
