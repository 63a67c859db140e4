// The record files as installed beside the casino: the online file and its practice
// twin, each holding the "login" and "install" records of the key scheme.
#include "assets/Recipe.h"
#include "corvel/casino/wire/corvel_key_scheme.h"

CASINO_ASSET_RECIPE(corvel_records)
{
    std::string b = corvel::key_scheme::InstalledRecordFileBytes();
    assets::Bytes bytes(b.begin(), b.end());
    ctx.Write("corvel/VIRU.BMG", bytes);
    ctx.Write("corvel/VIRU.LMG", bytes);
}
