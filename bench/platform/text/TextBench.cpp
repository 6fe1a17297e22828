// Laying out a HUD quest line as rich text (parsing its tags and sprites, then breaking and placing it),
// next to the plain layout of the same characters without markup. A line is laid out once per change of
// its text; drawing it every frame reuses the layout.
#include <cmath>
#include <stdexcept>

#include <benchmark/benchmark.h>

#include "platform/text/Font.hpp"
#include "platform/text/RichText.hpp"

namespace {

using namespace Platform::Text;

constexpr float Size = 18.0f;
constexpr float Width = 480.0f;
// A value condition as the quest panel builds it: in-progress bullet, label, count and check box.
const std::string Line =
    " <sprite name=\"BulletinEmpty\"> </color>Gather wood for the new workshop</color> \t3/10 "
    "<sprite name=\"CheckMarkEmpty\">";
// The characters the line shows, without its tags and sprites.
const std::string Plain = "  Gather wood for the new workshop \t3/10 ";

RichTextSettings Settings() {
    RichTextSettings s;
    s.faces = Font::Faces(*Font::Default());
    s.size = Size;
    return s;
}

// Both layouts place the same characters: the text before the tab measures alike.
void CheckSameCharacters() {
    RichText text;
    text.Parse(Line, Settings());
    RichTextLayout layout;
    text.Arrange(Width, {Width, 0}, HorizontalAlignment::Left, VerticalAlignment::Top, layout);
    const Font& font = *Font::Default();
    const std::string before = Plain.substr(0, Plain.find('\t'));
    // The last glyph before the tab ends where the plain text before it does, moved right by the
    // sprite (the plain text has a space on each side of where the rich one has its sprite).
    const auto& items = text.Items();
    float end = 0;
    for (const auto& g : layout.glyphs)
        if (items[g.item].codepoint == U'p') end = g.pen.x + items[g.item].advance;
    const float plain = font.MeasureWidth(before.substr(0, before.rfind('p') + 1), Size) + Size;
    if (std::abs(end - plain) > 0.01f || layout.lines.size() != 1 || font.Layout(Plain, Size, Width).lines.size() != 1)
        throw std::logic_error("the rich and the plain layouts disagree");
}

void BM_RichTextQuestLine(benchmark::State& state) {
    CheckSameCharacters();
    const RichTextSettings settings = Settings();
    RichText text;
    RichTextLayout layout;
    for (auto _ : state) {
        text.Parse(Line, settings);
        text.Arrange(Width, {Width, 0}, HorizontalAlignment::Left, VerticalAlignment::Top, layout);
        benchmark::DoNotOptimize(layout.glyphs.data());
    }
}
BENCHMARK(BM_RichTextQuestLine);

void BM_PlainTextSameCharacters(benchmark::State& state) {
    const Font& font = *Font::Default();
    for (auto _ : state) {
        TextLayout layout = font.Layout(Plain, Size, Width);
        benchmark::DoNotOptimize(layout.lines.data());
    }
}
BENCHMARK(BM_PlainTextSameCharacters);

}  // namespace
