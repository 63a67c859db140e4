#pragma once

namespace lumbra::mainclient {

inline constexpr const char* kInstallIni = "LBCASINO.INI";
inline constexpr const char* kInstallSection = "Lumbra Rududa";
inline constexpr const char* kInstallKey = "PATH";

// The folder of "CASINO.EXE" beside the current folder, with its closing backslash, as
// key PATH in LBCASINO.INI in the Windows folder. Failures are silent.
void WriteInstallPath();

} // namespace lumbra::mainclient
