// The class-library demo's help page, beside afxdemo in tools/.
#include "assets/Recipe.h"
#include "assets/Text.h"

CASINO_ASSET_RECIPE(afxdemo)
{
    ctx.WriteText("tools/afxdemo.hlp",
                  assets::MarkdownToHtml(ctx.Source("afxdemo/help.md"), "Class library demo"));
}
