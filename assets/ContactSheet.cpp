/*
 * Walks a directory tree and writes one HTML page about what it finds. The sorted relative paths
 * are handled one by one: a bitmap's header is parsed for its size, depth and colour table, and
 * each listed file adds markup to the buffer of its section. Palettes are grouped on the way and
 * turned into swatches after the walk. The page is opened last, when all sections are ready.
 */
#include "assets/ContactSheet.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "assets/Bytes.h"
#include "assets/Error.h"
#include "assets/Text.h"

namespace assets {
namespace {

namespace fs = std::filesystem;

// Reads `n` bytes at `at`, lowest byte first. Bytes past the end count as zero, so a short file
// cannot cause a read outside the buffer; `n` must not exceed 4, the width of the result.
uint32_t Le(const Bytes& b, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n && at + i < b.size(); ++i)
        v |= uint32_t{b[at + i]} << (8 * i);
    return v;
}

// The largest side the sheet shows; a header claiming more is not a picture of ours.
constexpr int64_t kMaxSide = 1 << 16;

// `table` holds colours as 0xRRGGBB and stays empty for a picture without a colour table.
struct BmpInfo {
    int width = 0, height = 0, bits = 0;
    std::vector<uint32_t> table;
};

// Returns false for a header it rejects, and `info` may then be partly filled. The least size, 54,
// is the 14-byte file header plus the 40-byte info header.
bool ReadBmpInfo(const Bytes& b, BmpInfo& info)
{
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M')
        return false;
    const int64_t width = static_cast<int32_t>(Le(b, 18, 4));
    // Widened to 64 bits before abs, because the magnitude of the lowest 32-bit value does not fit
    // in 32 bits.
    const int64_t height = std::abs(int64_t{static_cast<int32_t>(Le(b, 22, 4))}); // negative: top-down
    info.bits = static_cast<int>(Le(b, 28, 2));
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide || info.bits < 1 || info.bits > 32)
        return false;
    info.width = static_cast<int>(width);
    info.height = static_cast<int>(height);
    const uint32_t hdr = Le(b, 14, 4);
    uint32_t colours = Le(b, 46, 4);
    // A count of zero means the full table at 8 bits or fewer, so 4 bits give 16 entries; at
    // higher depths it means no table.
    if (colours == 0 && info.bits <= 8)
        colours = 1u << info.bits;
    for (uint32_t i = 0; i < colours && i < 256; ++i) {
        // The table follows the info header in 4-byte entries stored blue, green, red and a spare
        // byte. With a 40-byte header entry 2 starts at 14 + 40 + 8 = 62. A table cut short
        // rejects the whole picture.
        const size_t at = 14 + hdr + i * 4;
        if (at + 3 > b.size())
            return false;
        info.table.push_back(uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 1]} << 8 | b[at]);
    }
    return true;
}

// A file that cannot be opened gives empty bytes, which ReadBmpInfo then rejects by size.
Bytes ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

} // namespace

int WriteContactSheet(const fs::path& dist)
{
    std::vector<fs::path> files;
    if (fs::exists(dist))
        for (const auto& e : fs::recursive_directory_iterator(dist))
            if (e.is_regular_file())
                files.push_back(fs::relative(e.path(), dist));
    // Directory iteration has no fixed order; sorting keeps the page the same from run to run.
    std::sort(files.begin(), files.end());

    std::ostringstream pics, palettes, sounds, others;
    // Keyed by the whole colour table, so pictures with identical tables share one palette entry.
    std::map<std::vector<uint32_t>, std::vector<std::string>> tables;
    int listed = 0;
    for (const fs::path& rel : files) {
        std::string ext = rel.extension().string();
        // The unsigned char parameter matters: tolower is undefined for negative char values.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        const std::string name = rel.generic_string();
        const std::string href = HtmlEscape(name);
        if (ext == ".bmp") {
            BmpInfo info;
            if (!ReadBmpInfo(ReadAll(dist / rel), info))
                continue;
            const int h = info.height;
            pics << "<figure><img src=\"" << href << "\" width=\"" << 2 * info.width << "\" height=\""
                 << 2 * h << "\"><figcaption>" << href << " &mdash; " << info.width << "x" << h << ", "
                 << info.bits << "-bit</figcaption></figure>\n";
            if (!info.table.empty())
                tables[info.table].push_back(name);
            ++listed;
        } else if (ext == ".wav") {
            sounds << "<li><a href=\"" << href << "\">" << href
                   << "</a> <audio controls preload=\"none\" src=\"" << href << "\"></audio></li>\n";
            ++listed;
        } else if (ext == ".mid" || ext == ".flc" || ext == ".txt" || ext == ".inf" ||
                   (ext == ".html" && name != "assets.html")) {
            // The page left by an earlier run is skipped only at the root, since `name` is the
            // path relative to `dist`.
            others << "<li><a href=\"" << href << "\">" << href << "</a> (" << fs::file_size(dist / rel)
                   << " bytes)</li>\n";
            ++listed;
        }
    }
    int n = 0;
    for (const auto& [table, users] : tables) {
        palettes << "<div class=\"pal\"><p>Palette " << ++n << " (" << table.size() << " entries), used by ";
        for (size_t i = 0; i < users.size(); ++i)
            palettes << (i ? ", " : "") << HtmlEscape(users[i]);
        palettes << "</p><div class=\"grid\">";
        for (size_t i = 0; i < table.size(); ++i) {
            // Six digits and the terminator fit, as an entry never exceeds 0xffffff.
            char hex[8];
            std::snprintf(hex, sizeof hex, "%06x", table[i]);
            palettes << "<span title=\"" << i << ": #" << hex << "\" style=\"background:#" << hex
                     << "\"></span>";
        }
        palettes << "</div></div>\n";
    }
    std::ofstream out(dist / "assets.html", std::ios::binary | std::ios::trunc);
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Generated assets</title><style>"
           "body{font-family:sans-serif;background:#222;color:#ddd}a{color:#9cf}"
           "img{image-rendering:pixelated;border:1px solid #555;background:#444}"
           "figure{display:inline-block;margin:8px;vertical-align:top}"
           ".grid{display:grid;grid-template-columns:repeat(16,18px);gap:1px}"
           ".grid span{width:18px;height:18px;display:block}</style></head><body>\n"
        << "<h1>Generated assets</h1>\n<h2>Pictures</h2>\n"
        << pics.str() << "<h2>Palettes</h2>\n"
        << palettes.str() << "<h2>Sounds</h2>\n<ul>\n"
        << sounds.str() << "</ul>\n<h2>Tunes, animations and texts</h2>\n<ul>\n"
        << others.str() << "</ul>\n</body></html>\n";
    // Closing flushes the buffered text, so a failure in the last write shows in the check below.
    out.close();
    if (!out)
        throw AssetError("cannot write " + (dist / "assets.html").string());
    return listed;
}

} // namespace assets
