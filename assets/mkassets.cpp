// mkassets: runs asset recipes into the run-time tree, or writes the contact sheet.
//
//   mkassets --out DIR --cache DIR --sources DIR [--recipe NAME]... [--stamp FILE]
//   mkassets --list
//   mkassets --sheet DIR
//   mkassets --one-writer STAMP... [--stamp FILE]
//
// A stamp lists the files its run wrote; --one-writer fails when two recipes wrote the
// same file (names compared without regard to case), as a run of several recipes does.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/Canvas.h"
#include "assets/ContactSheet.h"
#include "assets/Error.h"
#include "assets/ModuleFiles.h"
#include "assets/Recipe.h"

namespace {

// Returns 2 for a bad command line, while main returns 1 for a run that failed.
int Usage()
{
    std::fprintf(stderr,
                 "usage: mkassets --out DIR --cache DIR --sources DIR [--recipe NAME]... [--stamp FILE]\n"
                 "       mkassets --list | --sheet DIR | --one-writer STAMP... [--stamp FILE]\n");
    return 2;
}

} // namespace

// Reads all arguments before doing anything, then runs one mode. When several are given, --list
// goes before --sheet, and --sheet before --one-writer; running recipes is what remains.
int main(int argc, char** argv)
{
    std::string out, cache, sources, stamp, sheet;
    std::vector<std::string> wanted, stamps;
    bool list = false, oneWriter = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i on to the option's value, so the loop does not read it as an argument. When the
        // option comes last it returns false, and the chain below ends in Usage.
        const auto value = [&](std::string& into) {
            if (i + 1 >= argc)
                return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        // Bare names count as stamps only once --one-writer has been read, so it must stand before
        // them.
        if (a == "--list")
            list = true;
        else if (a == "--one-writer")
            oneWriter = true;
        else if ((a == "--out" && value(out)) || (a == "--cache" && value(cache)) ||
                 (a == "--sources" && value(sources)) || (a == "--stamp" && value(stamp)) ||
                 (a == "--sheet" && value(sheet)))
            continue;
        else if (a == "--recipe" && value(v))
            wanted.push_back(v);
        else if (oneWriter && a.rfind("--", 0) != 0)
            stamps.push_back(a);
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
        // Does nothing without --stamp. Both modes call it last, so an exception on the way leaves
        // an earlier stamp as it was.
        auto writeStamp = [&](const std::string& text) {
            if (stamp.empty())
                return;
            std::filesystem::create_directories(std::filesystem::path(stamp).parent_path());
            std::ofstream(stamp, std::ios::trunc) << text;
        };
        if (oneWriter) {
            std::vector<assets::RecipeFiles> runs;
            // Each stamp becomes one entry in runs, the same form the recipe mode builds, so one
            // check serves both.
            for (const std::string& f : stamps) {
                std::ifstream in(f, std::ios::binary);
                if (!in)
                    throw assets::AssetError("no stamp \"" + f + "\"");
                runs.push_back(assets::ParseStamp(std::string(std::istreambuf_iterator<char>(in), {})));
            }
            assets::CheckOneWriterPerFile(runs);
            writeStamp("one writer per file\n");
            return 0;
        }
        // Tested only here because the modes above need none of the three directories.
        if (out.empty() || cache.empty() || sources.empty())
            return Usage();
        assets::CheckFonts();
        // With no --recipe, every recipe runs in the order Recipes() gives.
        if (wanted.empty())
            for (const auto& r : assets::Recipes())
                wanted.push_back(r.name);
        std::vector<assets::RecipeFiles> runs;
        for (const std::string& name : wanted) {
            // Names are looked up one by one, so the recipes before an unknown name have already
            // run when this throws.
            const assets::Recipe* r = assets::FindRecipe(name);
            if (!r)
                throw assets::AssetError("no recipe named \"" + name + "\"");
            // A new Context for each recipe keeps the counts printed below to that recipe alone.
            assets::Context ctx(out, cache, sources);
            r->run(ctx);
            std::printf("mkassets: %s: %zu files, %d changed\n", name.c_str(), ctx.Written().size(),
                        ctx.Changed());
            runs.push_back({name, ctx.Written()});
        }
        // Clashes between recipes can only be seen once all have run; the files are then written,
        // but the stamp is not.
        assets::CheckOneWriterPerFile(runs);
        std::string text;
        for (const assets::RecipeFiles& run : runs)
            text += assets::StampText(run);
        writeStamp(text);
    } catch (const std::exception& e) {
        // Errors thrown in any mode end here, as one line on stderr and exit code 1.
        std::fprintf(stderr, "mkassets: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
