/*
 * Turns styled text into quads that sample one shared glyph texture. Layout decodes each run, asks
 * FaceWith for a face and GlyphOf for the character's place in the atlas, wraps the characters
 * into lines and then emits the quads by anchor. Fonts are opened and glyphs drawn on first use,
 * then cached by family and pixel size. Init has to succeed first, with the GL context current,
 * and BeginFrame belongs before a frame's first Layout, since it may give atlas space to other
 * glyphs.
 */
#include "engine/window/TextAtlas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/window/Gl.h"

namespace engine::window {
namespace {

constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 256;  // larger texts are drawn from this size, stretched
constexpr int kGlyphPadding = 1;

// The casts to unsigned char matter: std::tolower is undefined for negative values, which bytes of
// non-ASCII names can be where char is signed.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// Reads the n-th value of a pattern property, or an empty string past the last one. The text
// belongs to the pattern, so it is copied here and outlives FcPatternDestroy.
std::string StringOf(FcPattern* p, const char* object, int n = 0) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(p, object, n, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

// The pattern's family names that start with the wanted one ("Noto Sans CJK SC" for
// "Noto Sans CJK"); empty when none does.
std::string FamilyMatching(FcPattern* p, std::string_view wanted) {
  for (int n = 0;; ++n) {
    const std::string family = StringOf(p, FC_FAMILY, n);
    if (family.empty()) return {};
    if (StartsWithNoCase(family, wanted)) return family;
  }
}

// Turns UTF-8 into code points, with U+FFFD for what it cannot read, so bad input still gives a
// result.
std::u32string Decode(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits tell how many bytes follow; a stray continuation byte gives -1. The
    // size check below keeps a sequence cut off at the end from being read past the text.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
      out.push_back(0xFFFD);  // a broken byte stands for itself
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload. For C3 A9, extra is 1, C3 & 1F gives 3, and (3 << 6)
    // | 29 gives E9, which is "é".
    char32_t ch = extra == 0 ? b : b & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c >> 6) != 2) ok = false;
      ch = (ch << 6) | (c & 0x3F);
    }
    out.push_back(ok ? ch : 0xFFFD);
    // A broken sequence skips just its first byte, so in C3 41 the "A" after the bad byte is still
    // decoded.
    i += ok ? extra + 1 : 1;
  }
  return out;
}

// The share of a line's free width that goes to its left: 0 for left, 0.5 for centre, 1 for right.
float AnchorX(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return 1.0f;
    default:
      return 0.0f;
  }
}

// The share of the free height that goes above the text block, with y growing downwards: 0 for
// upper anchors, 1 for lower ones.
float AnchorY(TextAnchor a) {
  switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      return 0.5f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
      return 1.0f;
    default:
      return 0.0f;
  }
}

}  // namespace

// Searches in two steps: fontconfig's best match, kept only if its family begins with the wanted
// name, then a scan of the installed fonts for regular faces whose family does.
std::optional<FontFile> FindFont(std::string_view family) {
  if (!FcInit()) return std::nullopt;
  const std::string wanted(family);
  std::optional<FontFile> found;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(wanted.c_str()));
  FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>("Regular"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    // fontconfig always offers something; only a font of the family asked for counts.
    const std::string name = FamilyMatching(match, wanted);
    if (!name.empty()) {
      int index = 0;
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      found = FontFile{StringOf(match, FC_FILE), index, name};
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  if (found) return found;

  // Only regional forms of the family: the first by name, regular style.
  FcPattern* all = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, nullptr);
  if (FcFontSet* set = FcFontList(nullptr, all, objects)) {
    for (int i = 0; i < set->nfont; ++i) {
      FcPattern* p = set->fonts[i];
      const std::string name = FamilyMatching(p, wanted);
      if (name.empty() || StringOf(p, FC_STYLE) != "Regular") continue;
      // Keeps the alphabetically smallest family, whatever order fontconfig lists them in: "Noto
      // Sans CJK JP" wins over "Noto Sans CJK SC".
      if (found && found->family <= name) continue;
      int index = 0;
      FcPatternGetInteger(p, FC_INDEX, 0, &index);
      found = FontFile{StringOf(p, FC_FILE), index, name};
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(all);
  return found;
}

// One font opened at one pixel size, with the glyphs drawn from it so far. It owns the TTF_Font.
struct TextAtlas::Face {
  TTF_Font* font = nullptr;
  int lineSkip = 0;
  int ascent = 0;
  std::map<char32_t, Glyph> glyphs;
  ~Face() {
    if (font) TTF_CloseFont(font);
  }
};

TextAtlas::TextAtlas() = default;

TextAtlas::~TextAtlas() {
  // The faces close their fonts here, which has to happen before TTF_Quit shuts the library down.
  faces_.clear();
  if (texture_) glDeleteTextures(1, &texture_);
  if (ready_) TTF_Quit();
}

bool TextAtlas::Init(std::string& error) {
  if (TTF_Init() != 0) {
    error = std::string("no text renderer: ") + TTF_GetError();
    return false;
  }
  // Set before the font check, so the destructor calls TTF_Quit even when Init fails further on.
  ready_ = true;
  if (!FindFont(kDefaultFontFamily)) {
    error = "the font \"" + std::string(kDefaultFontFamily) + "\" is not installed";
    return false;
  }
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  std::vector<uint8_t> blank(static_cast<size_t>(kSize) * kSize, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, blank.data());
  // The texture has a single level, and OpenGL's default minifying filter expects mipmaps, so the
  // filter has to be set.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

void TextAtlas::BeginFrame() {
  if (!full_) return;
  // Open fonts stay and only their glyph records go. Quads laid out earlier would now point at
  // space that other glyphs may take.
  for (auto& [key, face] : faces_) face->glyphs.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  full_ = false;
}

TextAtlas::Face* TextAtlas::FaceFor(const std::string& family, int pixels) {
  auto key = std::make_pair(family, pixels);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
  // Failed searches are cached as well, so fontconfig is asked once per family, not once per size
  // or character.
  auto file = files_.find(family);
  if (file == files_.end()) file = files_.emplace(family, FindFont(family)).first;
  std::unique_ptr<Face> face;
  if (file->second) {
    // At SDL_ttf's 72 dpi a point is a pixel.
    if (TTF_Font* f = TTF_OpenFontIndex(file->second->path.c_str(), pixels, file->second->index)) {
      face = std::make_unique<Face>();
      face->font = f;
      face->lineSkip = TTF_FontLineSkip(f);
      face->ascent = TTF_FontAscent(f);
    }
  }
  // Taken before the move, which leaves face null. The pointer stays good because faces_ drops its
  // entries only in the destructor.
  Face* out = face.get();
  faces_[key] = std::move(face);  // a missing font is remembered as null
  return out;
}

TextAtlas::Face* TextAtlas::FaceWith(const FontAsset* font, int pixels, char32_t ch) {
  std::string family(kDefaultFontFamily);
  if (font) family = font->family.empty() ? font->name : font->family;
  Face* own = FaceFor(family, pixels);
  if (own && TTF_GlyphIsProvided32(own->font, ch)) return own;
  for (std::string_view fallback : kFallbackFontFamilies) {
    Face* f = FaceFor(std::string(fallback), pixels);
    if (f && TTF_GlyphIsProvided32(f->font, ch)) return f;
  }
  // No face has the character, so the text's own font draws its missing-glyph shape. The result is
  // null only if the default font cannot be opened either.
  return own ? own : FaceFor(std::string(kDefaultFontFamily), pixels);
}

// Returns the cached glyph or draws it into the atlas. Map nodes do not move, so the pointer holds
// until BeginFrame clears the glyphs. Null means the atlas had no room; that is not cached, so the
// glyph is tried again later.
const TextAtlas::Glyph* TextAtlas::GlyphOf(Face& face, char32_t ch) {
  if (auto it = face.glyphs.find(ch); it != face.glyphs.end()) return &it->second;
  Glyph g;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  TTF_GlyphMetrics32(face.font, ch, &minX, &maxX, &minY, &maxY, &g.advance);
  // Blanks need just their advance and take no atlas space. A glyph that fails to render is cached
  // in the same way, with drawn left false.
  if (ch != U' ' && ch != U'\t') {
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(face.font, ch, SDL_Color{255, 255, 255, 255});
    SDL_Surface* s = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (drawn) SDL_FreeSurface(drawn);
    if (s) {
      // Starts a new shelf below the tallest glyph of this one. At shelfX_ 2040 a glyph 12 wide
      // needs 2040 + 12 + 1 = 2053, more than 2048, so it moves down.
      if (shelfX_ + s->w + kGlyphPadding > kSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + kGlyphPadding;
        shelfHeight_ = 0;
      }
      if (s->w + kGlyphPadding > kSize || shelfY_ + s->h > kSize) {
        full_ = true;  // emptied before the next frame; this one goes without the glyph
        SDL_FreeSurface(s);
        return nullptr;
      }
      std::vector<uint8_t> alpha(static_cast<size_t>(s->w) * s->h);
      for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, as a surface may pad them. RGBA32 fixes the byte order on
        // every platform, so byte 3 is the alpha, which holds the glyph's coverage.
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) alpha[y * s->w + x] = row[x * 4 + 3];
      }
      glBindTexture(GL_TEXTURE_2D, texture_);
      // The rows in alpha are packed tightly. With the default alignment of 4, a glyph 5 wide
      // would be read as 8 bytes per row and come out skewed.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, s->w, s->h, GL_RED, GL_UNSIGNED_BYTE,
                      alpha.data());
      const float inv = 1.0f / kSize;
      g.uv = {shelfX_ * inv, shelfY_ * inv, s->w * inv, s->h * inv};
      g.width = s->w;
      g.height = s->h;
      g.drawn = true;
      shelfX_ += s->w + kGlyphPadding;
      shelfHeight_ = std::max(shelfHeight_, s->h);
      SDL_FreeSurface(s);
    }
  }
  return &face.glyphs.emplace(ch, g).first->second;
}

void TextAtlas::Layout(const std::vector<TextRun>& runs, Color base, const FontAsset* font,
                       float pixelSize, const Rect& box, TextAnchor anchor,
                       std::vector<GlyphQuad>& out) {
  if (!ready_ || !texture_ || pixelSize <= 0) return;
  // Glyphs are drawn at whole pixel sizes and scaled by stretch to the exact one: 300 draws at 256
  // and stretches by about 1.17, while 2 draws at 4 and shrinks by 0.5.
  const int pixels = std::clamp(static_cast<int>(std::lround(pixelSize)), kMinPixels, kMaxPixels);
  const float stretch = pixelSize / static_cast<float>(pixels);
  // This face sets the line height and baseline for the whole block, even where other faces supply
  // characters.
  Face* primary = FaceWith(font, pixels, U'A');
  if (!primary) return;

  struct Char {
    char32_t ch;
    Placed placed;
    float advance;
  };
  std::vector<std::vector<Char>> lines(1);
  // Runs parallel to lines: each added line needs its width added too, as placement reads both by
  // the same index.
  std::vector<float> widths(1, 0.0f);
  const float maxWidth = box.width > 0 ? box.width : 1e9f;
  for (const TextRun& run : runs) {
    const Color color = run.color ? *run.color : base;
    for (char32_t ch : Decode(run.text)) {
      if (ch == U'\n') {
        lines.emplace_back();
        widths.push_back(0);
        continue;
      }
      Face* face = FaceWith(font, pixels, ch);
      const Glyph* glyph = face ? GlyphOf(*face, ch) : nullptr;
      const float advance = glyph ? glyph->advance * stretch : 0.0f;
      std::vector<Char>* line = &lines.back();
      // A space never starts a new line, and a first character stays even if it is wider than the
      // box. With letters 30 wide, a space 10 and a box of 100, "aa bb" overflows at the second b
      // (130): "aa" keeps 60, the first b moves down and the second joins it.
      if (!line->empty() && widths.back() + advance > maxWidth && ch != U' ') {
        // Wrap at the last space, or here within a word too long for the box.
        size_t space = line->size();
        while (space > 0 && (*line)[space - 1].ch != U' ') --space;
        std::vector<Char> moved;
        if (space > 0) {
          moved.assign(line->begin() + static_cast<long>(space), line->end());
          // Drops the space at the break too, so it does not count in the line's width when
          // centring or right-aligning.
          line->resize(space - 1);
        }
        float w = 0;
        for (const Char& c : *line) w += c.advance;
        widths.back() = w;
        lines.push_back(std::move(moved));
        w = 0;
        for (const Char& c : lines.back()) w += c.advance;
        widths.push_back(w);
        // push_back may have moved the lines in memory, so the old pointer must not be used again.
        line = &lines.back();
      }
      line->push_back({ch, {face, glyph, color}, advance});
      widths.back() += advance;
    }
  }

  const float lineHeight = primary->lineSkip * stretch;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // A block taller than the box gives negative free space and spills over by anchor. In a
  // zero-height box at y 100, two lines of 20 anchored in the middle start at 100 + (0 - 40) * 0.5
  // = 80.
  float top = box.y + (box.height - blockHeight) * AnchorY(anchor);
  for (size_t i = 0; i < lines.size(); ++i, top += lineHeight) {
    float x = box.x + (box.width - widths[i]) * AnchorX(anchor);
    for (const Char& c : lines[i]) {
      const Glyph* g = c.placed.glyph;
      if (g && g->drawn && c.placed.color.a > 0) {
        // Glyphs of another face sit on the same baseline.
        const float y = top + (primary->ascent - c.placed.face->ascent) * stretch;
        out.push_back({{x, y, g->width * stretch, g->height * stretch}, g->uv, c.placed.color});
      }
      // Advances for characters that draw nothing too, so spaces and fully transparent text keep
      // their room.
      x += c.advance;
    }
  }
}

// The zero width also turns wrapping off in Layout, so only '\n' starts a new line.
void TextAtlas::LayoutAt(const std::string& text, Color color, const FontAsset* font,
                         float pixelSize, Vector2 point, TextAnchor anchor,
                         std::vector<GlyphQuad>& out) {
  // A zero-size box at the point: the anchor places the text around it.
  Layout({TextRun{text, std::nullopt}}, color, font, pixelSize, {point.x, point.y, 0, 0}, anchor,
         out);
}

}  // namespace engine::window
