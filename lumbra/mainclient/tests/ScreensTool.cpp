// mainclient-screens: the main client's set-up in the current folder (its install
// folder), then one of its screens by name; the screen's result is printed and written to
// "screens.result" there (after the connect window with a second line: "ticks" and the
// window's tick count).
//   connect                  the connect window ONLINE (relay and "ping")
//   accept FILE [HEADING]    the accept box with the file's text
//   question TEXT            the question box
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "lumbra/mainclient/MainClient.h"
#include "platform/win/winmain.h"

namespace {

using lumbra::mainclient::MainClient;

// The first word of the text and the rest after the blanks that follow it.
std::pair<std::string, std::string> Split(const std::string& text)
{
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return {};
    const std::size_t end = text.find(' ', start);
    if (end == std::string::npos)
        return {text.substr(start), {}};
    const std::size_t rest = text.find_first_not_of(' ', end);
    return {text.substr(start, end - start), rest == std::string::npos ? std::string() : text.substr(rest)};
}

int RunConnect(MainClient& app)
{
    app.Link().serverMode = lumbra::mainclient::ONLINE;
    app.Link().mode = lumbra::mainclient::MAINCOMMUNICATE;
    app.InstallConnectProc();
    if (!app.Link().SetupLinks(app.Window()) || !app.BuildConnectWindow())
        return 0;
    return app.RunConnectWindow();
}

int RunScreen(MainClient& app, const std::string& line)
{
    const auto [name, rest] = Split(line);
    if (name == "connect")
        return RunConnect(app);
    if (name == "accept") {
        const auto [file, heading] = Split(rest);
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "mainclient-screens: cannot read %s\n", file.c_str());
            return 0;
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return app.ShowAcceptBox(text.c_str(), heading.c_str());
    }
    if (name == "question")
        return app.ShowQuestionBox(rest.c_str());
    std::fprintf(stderr, "usage: mainclient-screens connect | accept FILE [HEADING] | question TEXT\n");
    return 0;
}

} // namespace

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR commandLine, int showCommand)
{
    auto app = std::make_unique<MainClient>();
    if (!app->Start(instance, showCommand)) {
        std::fprintf(stderr, "mainclient-screens: the set-up failed\n");
        return 1;
    }
    const int result = RunScreen(*app, commandLine ? commandLine : "");
    std::printf("%d\n", result);
    std::fflush(stdout);
    std::ofstream out("screens.result");
    out << result << "\n";
    if (commandLine && Split(commandLine).first == "connect")
        out << "ticks " << app->Connect().tickCount << "\n";
    out.close();
    app->EndProgram();
    return 0;
}
