// ParseScoreFile on any bytes: it answers without reading past them, and whatever it
// accepts is written back and read again to the same table.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "games/Twinfold/HighScores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace twinfold;
    ScoreFileParse p = ParseScoreFile(std::span<const uint8_t>(data, size));
    if (!p.table) {
        if (p.error.empty())
            std::abort();
        return 0;
    }
    std::optional<std::string> text = FormatScoreFile(*p.table);
    if (!text)
        std::abort();
    ScoreFileParse again = ParseScoreFile(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text->data()), text->size()));
    if (!again.table || !(*again.table == *p.table))
        std::abort();
    return 0;
}
