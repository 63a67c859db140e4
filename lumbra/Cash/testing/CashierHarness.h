// The cashier's client on a channel pair, for tests and fuzz targets. OFFLINE the far end
// is the LocalCashServer on the process's AccountRecord; ONLINE a scripted answerer that
// answers each request command with the next text of its script.
#pragma once

#include <cctype>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lumbra/Cash/CashierClient.h"
#include "lumbra/Cash/server/LocalCashServer.h"
#include "lumbra/Cash/testing/RecordingView.h"
#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/TagList.h"

namespace lumbra::cash::testing {

// A loopback that keeps the text of every packet it delivered, and may fail the exit
// notice a number of times.
class RecordingLoopback : public LoopbackLink {
public:
    RecordingLoopback(MessageChannel* peer, std::vector<std::string>* log) : LoopbackLink(peer), log(log) {}
    int Send(const char* data, std::size_t length) override
    {
        int sent = LoopbackLink::Send(data, length);
        if (sent)
            log->emplace_back(data, length ? length - 1 : 0);
        return sent;
    }
    int NotifyExit() override
    {
        ++exitCalls;
        if (exitFailures > 0) {
            --exitFailures;
            return 0;
        }
        return LoopbackLink::NotifyExit();
    }
    int exitFailures = 0;
    int exitCalls = 0;

private:
    std::vector<std::string>* log;
};

class CashierHarness {
public:
    explicit CashierHarness(bool offline, double balance = 4000.0) : view(cashier)
    {
        client = ClientInit(cashier, view);
        server = ServerInit(cashier.account);
        auto toFar = std::make_unique<RecordingLoopback>(&farChannel, &requests);
        clientLink = toFar.get();
        clientChannel.SetLink(std::move(toFar));
        farChannel.SetLink(std::make_unique<RecordingLoopback>(&clientChannel, &answers));
        cashier.account.SetName("player");
        cashier.account.SetMode(offline ? "OFFLINE" : "ONLINE");
        cashier.account.SetBalance(balance);
        this->offline = offline;
    }

    // The account record's arrival: the client may leave state 0.
    void TakeAccount() { cashier.TakeMode(cashier.account.GetMode()); }

    // ONLINE answers by request command (upper case), used in order; the last one of a
    // command is used again once the others are spent.
    void Script(const std::string& command, std::string answer)
    {
        script[command].push_back(std::move(answer));
    }

    // One 20 ms tick of the window: client, then the far side, then the animation.
    int Tick()
    {
        lastClient = ClientStep(*client, clientChannel);
        if (offline) {
            int s = ServerStep(*server, farChannel);
            if (s == -2)
                ++serverFailures;
        } else {
            Answer();
        }
        view.Tick();
        ++ticks;
        return lastClient;
    }

    // Ticks until `done` holds, the client ends or `limit` ticks have passed; true when
    // `done` held.
    bool RunUntil(const std::function<bool()>& done, int limit = 5000)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            if (Tick() < 0)
                return done();
        }
        return done();
    }
    bool RunToState(int32_t state, int limit = 5000)
    {
        return RunUntil([&] { return client->state == state; }, limit);
    }

    // The value of `tag` in a packet text.
    static std::string Value(const std::string& packet, const char* tag)
    {
        TagList list;
        list.FromText(packet.c_str());
        const char* v = list.GetValue(tag);
        return v ? v : "";
    }

    CashierState cashier;
    RecordingView view;
    MessageChannel clientChannel;
    MessageChannel farChannel;
    std::unique_ptr<CashierClient> client;
    std::unique_ptr<LocalCashServer> server;
    RecordingLoopback* clientLink = nullptr;
    std::vector<std::string> requests; // every packet the client sent
    std::vector<std::string> answers;  // every packet the far side sent (OFFLINE)
    std::map<std::string, std::deque<std::string>> script;
    std::vector<std::string> unanswered; // ONLINE requests without a script entry
    int lastClient = 0;
    int serverFailures = 0;
    int ticks = 0;
    bool offline = true;

private:
    void Answer()
    {
        if (farChannel.IsHolding()) {
            const char* command = farChannel.In().GetValue("command");
            std::string key = command ? command : "";
            for (char& c : key)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            farChannel.ReleasePacket();
            auto it = script.find(key);
            if (it == script.end() || it->second.empty()) {
                unanswered.push_back(key);
            } else {
                pending = it->second.front();
                if (it->second.size() > 1)
                    it->second.pop_front();
            }
        }
        if (pending && clientChannel.Receive(pending->c_str()))
            pending.reset();
    }
    std::optional<std::string> pending;
};

} // namespace lumbra::cash::testing
