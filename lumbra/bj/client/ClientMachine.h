// The Black Jack client's state machine, one step at a time: the states of a request
// (build, send, wait for its answer), the betting and decisions, the animations between
// requests and the leaving road. Private to the client's library; ClientStep runs it.
#pragma once

#include <cstdint>
#include <string>

#include "lumbra/bj/client/BlackJackClient.h"
#include "lumbra/framework/ClientFrame.h"

namespace bj::detail {

class ClientMachine {
public:
    ClientMachine(BlackJackClientRecord& r, lumbra::MessageChannel& ch, ClientHost& host,
                  TableAnimation& table, int& result)
        : r(r), ch(ch), host(host), table(table),
          result(result), f{ch, r.message, r.state, client::kFailWriteCfg}
    {
    }
    // The state after this one's step (the same state to stay).
    int32_t Step();

private:
    // Each group's step, or kNotMine for a state of another group.
    static constexpr int32_t kNotMine = -1;
    int32_t Requests();
    int32_t Answers();
    int32_t Round();
    int32_t Animations();
    int32_t Leaving();

    // Requests (Requests.cpp).
    int32_t BuildClientInit();
    void StartRound();
    void AddBet();
    int32_t BuildEndPlay();
    int32_t BuildSplit();
    void AddInsurance();
    int InsuranceAnswer(int32_t button, const char* question);

    // Answers (Answers.cpp).
    int32_t WaitClientInit();
    int32_t WaitBeginPlay();
    int32_t WaitFirstDeal();
    int32_t WaitStand();
    int32_t WaitHit();
    int32_t WaitEndPlay(bool quit);
    int32_t WaitInsurance();
    int32_t WaitDealerCards();
    int32_t WaitDouble();
    int32_t WaitSplit();
    int32_t WaitPlain(const lumbra::AnswerNames& names, int32_t next);

    // The table between requests (Round.cpp).
    int32_t BettingSetup();
    int32_t Betting();
    int32_t DealSetup();
    void DecisionSetup();
    int32_t Decision();
    int32_t Deal(int position, int32_t next);
    int32_t FirstSplitDone();
    int32_t Bust();
    int32_t ReturnChipsWait();
    int32_t ResultPrompt();
    int32_t ResultWait();
    int32_t SplitDeal2();
    int32_t DealerCards();
    void Results();
    bool SplitResultText();
    int32_t Collect(int32_t s);

    void Voice(const char* file, int wait = 0);

    BlackJackClientRecord& r;
    lumbra::MessageChannel& ch;
    ClientHost& host;
    TableAnimation& table;
    int& result;
    lumbra::ClientFrame f;
};

// Shared by the machine's files.
const lumbra::CardDeck& HandAt(const BlackJackClientRecord& r, int position);
void ClearSpots(BlackJackClientRecord& r);
bool EqualPair(const lumbra::CardDeck& hand);
bool UpCardIsAce(const BlackJackClientRecord& r);

} // namespace bj::detail
