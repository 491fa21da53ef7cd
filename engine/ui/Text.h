// A text label: UTF-8 text in a TrueType font chain, sized in canvas units and rendered at the screen's
// pixel size, wrapped and aligned in its rectangle.
#pragma once

#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

class Text : public Graphic {
public:
    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

    std::string text;             // UTF-8
    std::shared_ptr<Font> font;   // null: Font::Default()
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    // Lines past the rectangle's height still draw (there is no vertical truncation), unless best fit shrinks
    // the text until it fits: from fontSize down to minFontSize, so one label holds its text in every language.
    bool bestFit = false;
    int minFontSize = 10;

    static void DescribeFields(FieldList<Text>& f);

    // The reader's text size, for every label at once (1: as laid out; 1.25: larger). A scaled label that no
    // longer fits its rectangle shrinks back, never below its own fontSize (below minFontSize when it best-fits).
    static void SetSizeScale(float scale);
    [[nodiscard]] static float SizeScale();

    // The layout for the current text, size, rectangle and canvas scale; recomputed only when one changed.
    [[nodiscard]] const TextLayout& GetLayout() const;
    [[nodiscard]] Font* GetFont() const;
    void BuildMesh(UiMesh& mesh, float alpha) const override;

private:
    struct Cache {
        std::string text;
        const Font* font = nullptr;
        TextLayoutSettings settings;
        bool valid = false;
        TextLayout layout;
    };
    mutable Cache cache;
};

}  // namespace engine
