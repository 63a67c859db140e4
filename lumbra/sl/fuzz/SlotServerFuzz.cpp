// Any packet text in each of the server's waiting states. The first byte picks the
// state, the rest is the packet. The server must answer with exactly one answer tag,
// and the balance may move only under an "ok" SPINANSWER.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/testing/ScriptedServices.h"
#include "lumbra/framework/tests/RecordingLink.h"
#include "lumbra/sl/server/SlotServer.h"

namespace {

using namespace lumbra;

struct Run {
    testing::ScriptedServices services;
    MessageChannel channel;
    test::RecordingLink* link;
    std::unique_ptr<sl::SlotLocalServer> server;

    Run()
    {
        auto recording = std::make_unique<test::RecordingLink>();
        link = recording.get();
        channel.SetLink(std::move(recording));
        server = sl::ServerInit(services);
    }
    // The answer's text, or empty when none went out within a few steps.
    std::string Ask(const char* data, std::size_t length)
    {
        if (!channel.Receive(data, length))
            return {};
        std::size_t before = link->sent.size();
        for (int i = 0; i < 4; ++i)
            sl::ServerStep(*server, channel, 1);
        return link->sent.size() == before ? std::string() : link->sent.back();
    }
    std::string Ask(const std::string& text) { return Ask(text.c_str(), text.size() + 1); }
};

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char* const kPrefixes[][3] = {
        {nullptr, nullptr, nullptr},
        {"command=CLIENTINIT", nullptr, nullptr},
        {"command=CLIENTINIT", "command=BEGINPLAY", nullptr},
        {"command=CLIENTINIT", "command=BEGINPLAY", "command=SPIN&BET=1,1"},
        {"command=CLIENTINIT", "command=BEGINPLAY", "command=ENDPLAY"},
    };
    Run run;
    for (const char* request : kPrefixes[data[0] % 5])
        if (request)
            Check(!run.Ask(request).empty());
    double before = run.services.balance;

    std::string packet(reinterpret_cast<const char*>(data + 1), size - 1);
    packet.push_back('\0');
    std::string answer = run.Ask(packet.data(), packet.size());
    if (answer.empty()) {
        // Only a SPIN is held over a step, and it is answered within the steps taken.
        Check(run.services.balance == before);
        return 0;
    }
    TagList list;
    list.FromText(answer.c_str());
    int answers = 0;
    for (const TagCell* c = list.Head(); c; c = c->Next())
        answers += TagTextEqual(c->Tag(), "answer");
    Check(answers == 1);
    bool okSpin =
        TagTextEqual(list.GetValue("command"), "SPINANSWER") && TagTextEqual(list.GetValue("answer"), "ok");
    if (!okSpin)
        Check(run.services.balance == before);
    if (!TagTextEqual(list.GetValue("answer"), "ok")) {
        for (int i = 0; i < 3; ++i)
            Check(sl::ServerStep(*run.server, run.channel, 1) == -2);
    }
    return 0;
}
