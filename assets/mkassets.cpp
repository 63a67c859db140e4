// mkassets: runs asset recipes into the run-time tree, or writes the contact sheet.
//
//   mkassets --out DIR --cache DIR --sources DIR [--recipe NAME]... [--stamp FILE]
//   mkassets --list
//   mkassets --sheet DIR
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/Canvas.h"
#include "assets/ContactSheet.h"
#include "assets/Error.h"
#include "assets/Recipe.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: mkassets --out DIR --cache DIR --sources DIR [--recipe NAME]... [--stamp FILE]\n"
                 "       mkassets --list | --sheet DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string out, cache, sources, stamp, sheet;
    std::vector<std::string> wanted;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&](std::string& into) {
            if (i + 1 >= argc)
                return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--list")
            list = true;
        else if ((a == "--out" && value(out)) || (a == "--cache" && value(cache)) ||
                 (a == "--sources" && value(sources)) || (a == "--stamp" && value(stamp)) ||
                 (a == "--sheet" && value(sheet)))
            continue;
        else if (a == "--recipe" && value(v))
            wanted.push_back(v);
        else
            return Usage();
    }
    try {
        if (list) {
            for (const auto& r : assets::Recipes())
                std::printf("%s\n", r.name.c_str());
            return 0;
        }
        if (!sheet.empty()) {
            const int n = assets::WriteContactSheet(sheet);
            std::printf("mkassets: %s/assets.html lists %d files\n", sheet.c_str(), n);
            return 0;
        }
        if (out.empty() || cache.empty() || sources.empty())
            return Usage();
        assets::CheckFonts();
        if (wanted.empty())
            for (const auto& r : assets::Recipes())
                wanted.push_back(r.name);
        for (const std::string& name : wanted) {
            const assets::Recipe* r = assets::FindRecipe(name);
            if (!r)
                throw assets::AssetError("no recipe named \"" + name + "\"");
            assets::Context ctx(out, cache, sources);
            r->run(ctx);
            std::printf("mkassets: %s: %zu files, %d changed\n", name.c_str(), ctx.Written().size(),
                        ctx.Changed());
        }
        if (!stamp.empty()) {
            std::filesystem::create_directories(std::filesystem::path(stamp).parent_path());
            std::ofstream(stamp, std::ios::trunc) << "done\n";
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkassets: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
