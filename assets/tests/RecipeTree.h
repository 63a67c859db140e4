// A module's recipe, with the shared files it loads, run once into a private tree for a
// suite of read-back tests: the pictures through the module's own bitmap loader. The suite
// is skipped where espeak-ng (which speaks the shared voices) is not installed.
//
//     class SlRecipe : public assets::test::RecipeTree<SlRecipe> {
//     protected:
//         static void SetUpTestSuite() { Run({"sl", "casino"}); }
//     };
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "assets/Recipe.h"
#include "assets/tests/TestTools.h"
#include "lumbra/framework/Dib.h"

#ifndef ASSET_SOURCES
#error "ASSET_SOURCES names assets/sources"
#endif

namespace assets::test {

template <class Suite> class RecipeTree : public ::testing::Test {
protected:
    static void Run(std::initializer_list<const char*> recipes)
    {
        if (!HaveTool("espeak-ng"))
            return;
        out_ = std::make_unique<TempDir>();
        cache_ = std::make_unique<TempDir>();
        Context ctx(out_->Path(), cache_->Path(), ASSET_SOURCES);
        for (const char* name : recipes) {
            const Recipe* recipe = FindRecipe(name);
            ASSERT_NE(recipe, nullptr) << name;
            recipe->run(ctx);
        }
    }
    static void TearDownTestSuite()
    {
        out_.reset();
        cache_.reset();
    }
    void SetUp() override
    {
        if (!out_)
            GTEST_SKIP() << "espeak-ng is not installed (Debian package espeak-ng)";
    }
    // A file of the tree below lumbra/GAMES.
    static Bytes File(const std::string& path) { return ReadFile(out_->Path() / "lumbra/GAMES" / path); }
    static lumbra::Dib Picture(const std::string& path)
    {
        lumbra::Dib dib;
        EXPECT_EQ(dib.LoadFromBytes(File(path)), 1) << path;
        return dib;
    }

private:
    static inline std::unique_ptr<TempDir> out_, cache_;
};

} // namespace assets::test
