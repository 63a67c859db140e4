// A roulette server on a scripted host, played through the exchange runner.
#pragma once

#include <memory>
#include <string>

#include "lumbra/framework/testing/ExchangeRunner.h"
#include "lumbra/framework/testing/ScriptedServices.h"
#include "lumbra/ro/server/RouletteServer.h"

namespace lumbra::ro::testing {

using lumbra::testing::TagPairs;

// The members depend on their order: the server is created from services, so services is declared
// first and destroyed last. The runner's function captures this, so a harness must stay where it
// was made; a moved one would still step through the old object.
struct ServerHarness {
    lumbra::testing::ScriptedServices services;
    std::unique_ptr<RouletteServerRecord> server;
    // The server pointer is read at each step, not when the function is made, because it stays
    // null until the constructor body calls ServerInit.
    lumbra::testing::ExchangeRunner runner{[this](MessageChannel& ch) { return ServerStep(*server, ch, 1); }};

    explicit ServerHarness(double balance = 1000)
    {
        services.balance = balance;
        services.names = DbErrorNames::WithProperty;
        server = ServerInit(services, kRouletteGameName);
    }

    static std::string Amount(double v)
    {
        // Six decimals, as the limits below are written: 1000 gives 1000.000000.
        char text[64];
        std::snprintf(text, sizeof text, "%lf", v);
        return text;
    }
    static TagPairs Request(const char* command) { return {{"command", command}}; }
    static TagPairs Spin(const char* betList) { return {{"command", "SPIN"}, {"BETLIST", betList}}; }
    static TagPairs Ok(const char* answer) { return {{"command", answer}, {"answer", "ok"}}; }
    static TagPairs Failed(const char* answer, const char* text)
    {
        return {{"command", answer}, {"answer", "fail"}, {"errormsg", text}};
    }
    static TagPairs ClientInitAnswer(double money)
    {
        // Only the money varies. The six limits are fixed texts, so a test that changes
        // services.limits needs an answer of its own.
        return {{"command", "CLIENTINITANSWER"}, {"answer", "ok"},           {"MONEYAMOUNT", Amount(money)},
                {"MINTABLE", "5.000000"},        {"MAXTABLE", "500.000000"}, {"MINNR", "1.000000"},
                {"MAXNR", "100.000000"},         {"MINEXTERN", "5.000000"},  {"MAXEXTERN", "500.000000"}};
    }
    static TagPairs BeginPlayAnswer(double money)
    {
        return {{"command", "BEGINPLAYANSWER"}, {"answer", "ok"}, {"MONEYAMOUNT", Amount(money)}};
    }
    static TagPairs SpinAnswer(const std::string& winList)
    {
        return {{"command", "SPINANSWER"}, {"answer", "ok"}, {"WINLIST", winList}};
    }

    // CLIENTINIT and BEGINPLAY: the server waits for SPIN.
    std::string Begin()
    {
        // Neither command moves money, so one reading serves both expected answers.
        double money = services.balance;
        return runner.Run({{Request("CLIENTINIT"), ClientInitAnswer(money), 0},
                           {Request("BEGINPLAY"), BeginPlayAnswer(money), 0}});
    }
};

} // namespace lumbra::ro::testing
