// The database result codes that the local money and limit calls and the saved-game
// store return. 0 is success.
#pragma once

namespace lumbra {

inline constexpr int kDbOk = 0;
inline constexpr int kDbInvalidDataErr = -1;    // a missing argument
inline constexpr int kDbNotEnoughMoneyErr = -8; // the balance would fall below 0
inline constexpr int kDbGameRunningErr = -9;    // the casino's: a game of the user is open
inline constexpr int kDbNoPropertyErr = -16;    // a limit name not in the table
inline constexpr int kDbFileError = -1;         // the store: a file that cannot be used
inline constexpr int kDbNotFound = -18;         // the store: no such record, or no file

} // namespace lumbra
