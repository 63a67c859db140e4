#include "platform/kernel/process_end.h"

#include <mutex>
#include <utility>
#include <vector>

namespace win::detail {
namespace {

struct Ends {
    std::mutex m;
    std::vector<std::function<void()>> list;
};

// Never destroyed: a layer may register (or the entry run the list) at any time.
Ends& E()
{
    static Ends* ends = new Ends;
    return *ends;
}

} // namespace

void AtProcessEnd(std::function<void()> end)
{
    std::lock_guard g(E().m);
    E().list.push_back(std::move(end));
}

void EndProcessLayers()
{
    for (;;) {
        std::function<void()> end;
        {
            std::lock_guard g(E().m);
            if (E().list.empty())
                return;
            end = std::move(E().list.back());
            E().list.pop_back();
        }
        end();
    }
}

} // namespace win::detail
