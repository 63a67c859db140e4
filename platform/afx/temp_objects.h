// Temporary objects the layer hands out for handles it does not own (FromHandle);
// they live until the application's message loop is idle.
#pragma once

#include <functional>
#include <map>
#include <memory>

namespace afx::detail {

template <class Handle, class Object> class TempObjects {
public:
    template <class Make> Object* Get(Handle h, Make make)
    {
        auto& slot = map_[h];
        if (!slot)
            slot = make();
        return slot.get();
    }
    void Forget(Handle h) { map_.erase(h); }
    void Clear() { map_.clear(); }

private:
    std::map<Handle, std::unique_ptr<Object>> map_;
};

// Called by the message loop when it is idle.
void ClearTemporaryObjects();
// Each kind of temporary registers its clearing here.
void OnClearTemporaryObjects(std::function<void()> clear);

} // namespace afx::detail
