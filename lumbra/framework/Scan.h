// Reading numbers out of tag values the way a scan format does ("%d", "%ld", "%f",
// "%lf"): leading blanks are skipped, the number ends at the first byte that cannot
// belong to it, and the read succeeds when one number was converted. Texts from outside
// never become a format.
#pragma once

#include <cstdint>

namespace lumbra {

// "%d" and "%ld" (the programs' long is 32 bits): a value outside int32 is clamped.
bool ScanLong(const char* text, int32_t& value);
// "%lf".
bool ScanDouble(const char* text, double& value);
// "%f".
bool ScanFloat(const char* text, float& value);

} // namespace lumbra
