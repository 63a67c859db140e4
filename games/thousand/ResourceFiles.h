// Where each resource of 1000 lies in the program's folder: the program's resource table
// and the asset recipe both name the files through these.
#pragma once

#include <string>

namespace thousand {

inline constexpr const char* kResourceFolder = "res";

inline std::string BitmapFile(int id)
{
    return "bmp" + std::to_string(id) + ".bmp";
}
inline std::string CursorFile(int id)
{
    return "cursor" + std::to_string(id) + ".bmp";
}
inline std::string WaveFile(int id)
{
    return "wave" + std::to_string(id) + ".wav";
}

} // namespace thousand
