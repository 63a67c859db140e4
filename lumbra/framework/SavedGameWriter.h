// Writing saved games: the programs only read and delete records, but tests, fixture
// writers and the casino-server stand-in produce them in the store's format.
#pragma once

#include <cstdint>
#include <span>

#include "lumbra/framework/SavedGameStore.h"

namespace lumbra {

// Appends one record (header and data) at the end of the store, creating the file when
// it is missing. dbRead finds the first match, so a record that should replace an older
// one of the same key is written after a dbDelete of it. 0, or -1 when the file cannot be
// written (nothing of it is lost: the old contents stay and the new record is dropped).
int dbAppend(int32_t userId, const char* game, const char* name, int32_t index, std::span<const uint8_t> data,
             const char* file = kDbSaveFile);

} // namespace lumbra
