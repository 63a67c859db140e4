// Any bytes as a help page: the reader never fails, every block it keeps has text, and
// every topic it finds lies inside the page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ui/help_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace win::help;
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    const Page page = ParsePage(source);
    for (const Block& b : page.blocks) {
        if (b.runs.empty() || (b.kind == BlockKind::Heading && (b.level < 1 || b.level > 6)))
            std::abort();
        if (auto r = FindTopic(page, b.id); r && (r->first >= r->last || r->last > page.blocks.size()))
            std::abort();
        if (auto r = FindContext(page, b.context); r && (r->first >= r->last || r->last > page.blocks.size()))
            std::abort();
    }
    if (PlainText(page, Whole(page)).size() > 4 * size + 16)
        std::abort();
    return 0;
}
