// The casino's help file holds a topic per program. A program's recipe registers its
// topic (the id is the program's file name, which is where its help opens; a title;
// the Markdown text in assets/sources/), and the recipe that writes the help file puts
// every registered topic after its own text, with a list of links to them.
//
//     CASINO_HELP_TOPIC(blackjack, "Black Jack", "bj/help.md");
#pragma once

#include <string>
#include <vector>

namespace assets {

class Context;

struct HelpTopic {
    std::string id;
    std::string title;
    std::string source;
};

// In the order of their titles.
std::vector<HelpTopic> HelpTopics();

// The help file's Markdown: `lobby` (a source path), then under `gamesHeading` a link to
// each topic, then each topic as a first-rank heading carrying its id, and its text.
std::string GatherHelp(const Context& ctx, const std::string& lobby, const std::string& gamesHeading);

struct HelpTopicRegistrar {
    HelpTopicRegistrar(const char* id, const char* title, const char* source);
};

#define CASINO_HELP_TOPIC(id, title, source)                                                                 \
    static const ::assets::HelpTopicRegistrar id##_help_topic(#id, title, source)

} // namespace assets
