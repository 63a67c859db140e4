/*
 * Collects the help topics that registrars add during static initialisation and joins them, sorted
 * by title, into one Markdown text.
 */
#include "assets/HelpTopics.h"

#include <algorithm>

#include "assets/Recipe.h"

namespace assets {

namespace {

std::vector<HelpTopic>& Registered()
{
    // Built on first use, so registrars in other source files can run in any order.
    static std::vector<HelpTopic> topics;
    return topics;
}

} // namespace

HelpTopicRegistrar::HelpTopicRegistrar(const char* id, const char* title, const char* source)
{
    Registered().push_back({id, title, source});
}

std::vector<HelpTopic> HelpTopics()
{
    // Sorts a copy; the registry keeps its order of registration.
    std::vector<HelpTopic> topics = Registered();
    std::sort(topics.begin(), topics.end(),
              [](const HelpTopic& a, const HelpTopic& b) { return a.title < b.title; });
    return topics;
}

std::string GatherHelp(const Context& ctx, const std::string& lobby, const std::string& gamesHeading)
{
    std::string text = ctx.Source(lobby);
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    const std::vector<HelpTopic> topics = HelpTopics();
    if (topics.empty())
        return text;
    text += "\n## " + gamesHeading + "\n\n";
    for (const HelpTopic& t : topics)
        text += "- [" + t.title + "](#" + t.id + ")\n";
    for (const HelpTopic& t : topics) {
        // The id ties heading to link: `{#blackjack}` answers `(#blackjack)`. The heading also
        // keeps `text` non-empty for back() below.
        text += "\n# " + t.title + " {#" + t.id + "}\n\n" + ctx.Source(t.source);
        if (text.back() != '\n')
            text += '\n';
    }
    return text;
}

} // namespace assets
