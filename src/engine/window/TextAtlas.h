// Texts as textured quads: fonts found through fontconfig, glyphs drawn by SDL_ttf (FreeType)
// into one single-channel atlas texture, packed in shelves as they are first needed.
//
// A FontAsset names a family ("DejaVu Sans", "Noto Sans CJK"); a family that fontconfig only
// knows in regional forms ("Noto Sans CJK SC") takes the first of them. A character the font
// lacks comes from the fallbacks, so a Chinese name in a Latin font still shows.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RichText.h"

namespace engine::window {

inline constexpr std::string_view kDefaultFontFamily = "DejaVu Sans";
// Tried in this order for characters the text's own font lacks.
inline constexpr std::string_view kFallbackFontFamilies[] = {"DejaVu Sans", "Noto Sans CJK"};

struct FontFile {
  std::string path;
  int index = 0;       // face within a collection file
  std::string family;  // as fontconfig names it
};

// The installed font of a family, or none.
std::optional<FontFile> FindFont(std::string_view family);

// One glyph to draw: pixels with the origin top-left, and where it sits in the atlas (0..1).
struct GlyphQuad {
  Rect rect;
  Rect uv;
  Color color;
};

class TextAtlas {
 public:
  static constexpr int kSize = 2048;  // pixels on a side

  TextAtlas();
  ~TextAtlas();
  TextAtlas(const TextAtlas&) = delete;
  TextAtlas& operator=(const TextAtlas&) = delete;

  // Needs the GL context. False when SDL_ttf or the default font is missing.
  bool Init(std::string& error);
  // Before each frame: an atlas that ran full is emptied and refilled by what is drawn next.
  void BeginFrame();

  // Lays the runs out in `box` (pixels, origin top-left), wrapped at spaces (anywhere in a word
  // wider than the box), placed by `anchor`, and appends a quad per glyph. Runs without a colour
  // take `base`.
  void Layout(const std::vector<TextRun>& runs, Color base, const FontAsset* font, float pixelSize,
              const Rect& box, TextAnchor anchor, std::vector<GlyphQuad>& out);
  // The same for a label placed at a point (pixels, origin top-left), no wrapping.
  void LayoutAt(const std::string& text, Color color, const FontAsset* font, float pixelSize,
                Vector2 point, TextAnchor anchor, std::vector<GlyphQuad>& out);

  unsigned Texture() const { return texture_; }

 private:
  struct Face;
  struct Glyph {
    Rect uv;
    int width = 0, height = 0;  // pixels of the drawn glyph (the font's line height)
    int advance = 0;
    bool drawn = false;
  };
  struct Placed {
    Face* face;
    const Glyph* glyph;
    Color color;
  };

  Face* FaceFor(const std::string& family, int pixels);
  // The face of the text's font that has the character, else the first fallback that has it.
  Face* FaceWith(const FontAsset* font, int pixels, char32_t ch);
  const Glyph* GlyphOf(Face& face, char32_t ch);

  unsigned texture_ = 0;
  bool ready_ = false;
  bool full_ = false;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  std::map<std::string, std::optional<FontFile>> files_;  // by family
  std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces_;
};

}  // namespace engine::window
