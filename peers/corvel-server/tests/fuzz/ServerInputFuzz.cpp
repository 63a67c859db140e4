// The peer's two parsers of outside input: the first-frame classifier and the script.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "corvel/casino/wire/corvel_key_scheme.h"
#include "peers/corvel-server/Classifier.h"
#include "peers/corvel-server/Script.h"

// The results of the classifier and the matcher are dropped, since those calls are run for crashes
// alone; the parser also has a rule to keep.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvel;
    // Built on the first call and reused for later inputs, so key derivation is not repeated per
    // run.
    static const auto keys = [] {
        std::pair<SessionCipher, SessionCipher> k;
        auto d = key_scheme::DeriveKey(key_scheme::kDefaultLoginMaterial, key_scheme::kLoginUserId);
        k.first.SetKey(d->text, d->rounds);
        k.second.SetKey(key_scheme::kDefaultNewUserKey, key_scheme::kUserKeyRounds);
        return k;
    }();
    std::string_view in(reinterpret_cast<const char*>(data), size);
    peer::ClassifyFirstFrame(in, keys.first, keys.second);
    peer::ScriptError e;
    bool ok = false;
    // A failed parse must hand back no rules, or the run traps.
    auto rules = peer::ParseScript(in, e, ok);
    if (!ok && !rules.empty())
        __builtin_trap();
    // Passing the rule's own role gets past the role test, so that the prefix is compared with raw
    // input.
    for (const auto& r : rules)
        peer::RuleMatches(r, r.role, in);
    return 0;
}
