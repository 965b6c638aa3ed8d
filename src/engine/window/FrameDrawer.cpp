/*
 * Draws with OpenGL in two ways: meshes go through a lit program from buffers cached per mesh,
 * while lines, labels, canvas items and immediate-mode boxes are gathered as coloured triangles in
 * one batch and sent through a flat program. Init must succeed first, and a GL context must be
 * current throughout. DrawFrame clears the window, so DrawCanvas and DrawGui have to follow it to
 * be seen on top. The batch, its mode and its projection are shared state: Begin2D resets them,
 * PushQuad fills the batch, and Flush draws and empties it.
 */
#include "engine/window/FrameDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <set>
#include <utility>

#include "engine/render/Mesh.h"
#include "engine/ui/Graphic.h"
#include "engine/window/Gl.h"

namespace engine::window {
namespace {

// The shader bodies keep to what GLSL ES 3.00 has; only the first line differs on a phone.
constexpr const char* kVersion = "#version 330 core\n";

// With a lowest y of -1 and a height of 2, a vertex at y 0 gets vHeight 0.5. The height is taken
// in mesh space, so turning the object turns its gradient too; the 1e-6 floor keeps a flat mesh
// from dividing by zero.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat3 uNormalMatrix;
uniform vec2 uBoundsY;  // the mesh's lowest y and its height
out vec3 vNormal;
out float vHeight;
void main() {
  vNormal = uNormalMatrix * aNormal;
  vHeight = clamp((aPosition.y - uBoundsY.x) / max(uBoundsY.y, 1e-6), 0.0, 1.0);
  gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

// uLightDirection is the way the light travels, hence the minus sign, and has to be of unit
// length. The ambient share is a floor under the shading: with ambient 0.4 and facing 0.5, k is
// 0.4 + 0.6 * 0.5 = 0.7.
constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in float vHeight;
uniform vec4 uColor;
uniform vec4 uColorBottom;
uniform float uGradient;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform float uLit;
out vec4 fragColor;
void main() {
  vec4 color = uGradient > 0.5 ? mix(uColorBottom, uColor, vHeight) : uColor;
  float k = 1.0;
  if (uLit > 0.5) {
    float facing = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    k = uAmbient + (1.0 - uAmbient) * facing;
  }
  fragColor = vec4(min(color.rgb * uLightColor * k, vec3(1.0)), color.a);
}
)";

// Positions may be world points or window pixels; uMvp decides which, so ribbons and 2D quads
// share this program.
constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

// The atlas keeps glyph coverage in its red channel, which thins the alpha of text. Solid quads
// ignore the texture, so their UVs do not matter.
constexpr const char* kFlatFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
uniform float uText;
out vec4 fragColor;
void main() {
  float coverage = uText > 0.5 ? texture(uAtlas, vUv).r : 1.0;
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// Immediate-mode records have no font size: texts take a share of their rectangle's height.
constexpr float kGuiLabelShare = 0.8f;
// A button 40 pixels high gets text of 22 pixels.
constexpr float kGuiButtonShare = 0.55f;
constexpr float kGuiBoxTitle = 20.0f;  // pixels
constexpr Color kGuiBoxColor{0, 0, 0, 0.5f};
constexpr Color kGuiButtonColor{0.35f, 0.35f, 0.4f, 0.9f};

// Returns 0 and fills error on failure. GL joins the two strings, so the version line comes first,
// as GLSL requires, and the bodies must not carry their own.
unsigned Compile(unsigned type, const char* body, std::string& error) {
  const unsigned s = glCreateShader(type);
  const char* parts[] = {kVersion, body};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Returns 0 with the compile or link log in error. The fragment shader is not tried once the
// vertex shader has failed, so the first error is the one reported.
unsigned Link(const char* vertex, const char* fragment, std::string& error) {
  const unsigned vs = Compile(GL_VERTEX_SHADER, vertex, error);
  const unsigned fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
  if (!vs || !fs) return 0;
  const unsigned p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // A shader still attached is only marked for deletion and goes when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader program: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

int Uniform(unsigned program, const char* name) {
  return glGetUniformLocation(program, name);
}

// Maps pixels with y down to clip space with y up. In a window 800 wide, x 400 gives 400 * 2 / 800
// - 1 = 0, the middle; y 0 gives 1, the top edge. A zero size counts as 1 to avoid dividing by
// zero.
Matrix4x4 PixelProjection(int width, int height) {
  Matrix4x4 m;
  m.m[0] = 2.0f / static_cast<float>(std::max(width, 1));
  m.m[5] = -2.0f / static_cast<float>(std::max(height, 1));
  m.m[12] = -1.0f;
  m.m[13] = 1.0f;
  return m;
}

// The 3x3 that turns normals: the inverse transpose of the model's rotation and scale.
std::array<float, 9> NormalMatrix(const Matrix4x4& world) {
  // With a scale of 2 along x, a normal's x is halved, which keeps it perpendicular to the
  // stretched surface; the fragment shader restores its length. The indices skip every fourth
  // element, where the transpose has put the translation.
  const Matrix4x4 n = world.Inverse().Transpose();
  return {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5], n.m[6], n.m[8], n.m[9], n.m[10]};
}

}  // namespace

// The GPU copy of one mesh. The weak pointer tells whether the mesh is still the one uploaded
// without keeping it alive. The destructor makes GL calls, so dropping an entry needs the context.
struct FrameDrawer::GpuMesh {
  std::weak_ptr<Mesh> source;
  unsigned vao = 0, vbo = 0, ibo = 0, edges = 0;
  int triangleIndices = 0, edgeIndices = 0;
  ~GpuMesh() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteBuffers(1, &edges);
  }
};

FrameDrawer::FrameDrawer() = default;

FrameDrawer::~FrameDrawer() {
  // The mesh buffers are freed here in the body, along with the other GL objects, so the context
  // must outlive the drawer.
  meshes_.clear();
  if (flatVao_) glDeleteVertexArrays(1, &flatVao_);
  if (flatVbo_) glDeleteBuffers(1, &flatVbo_);
  if (litProgram_) glDeleteProgram(litProgram_);
  if (flatProgram_) glDeleteProgram(flatProgram_);
}

// Stops at the first step that fails, leaving its reason in error; the destructor skips handles
// that are still zero.
bool FrameDrawer::Init(std::string& error) {
  litProgram_ = Link(kLitVertex, kLitFragment, error);
  if (!litProgram_) return false;
  flatProgram_ = Link(kFlatVertex, kFlatFragment, error);
  if (!flatProgram_) return false;
  glGenVertexArrays(1, &flatVao_);
  glGenBuffers(1, &flatVbo_);
  // The vertex array records the attribute layout and the buffer each attribute reads, so Flush
  // need not set them again. Attributes 0, 1 and 2 must match the locations in kFlatVertex and the
  // field order of Vertex2D.
  glBindVertexArray(flatVao_);
  glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex2D, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex2D, r)));
  glBindVertexArray(0);
  return atlas_.Init(error);
}

// Uploads a mesh on its first draw and afterwards returns the cached copy. The key is the mesh
// object, not its contents, so editing a mesh in place does not refresh its buffers.
FrameDrawer::GpuMesh* FrameDrawer::Upload(const MeshPtr& mesh) {
  auto& slot = meshes_[mesh.get()];
  // The same address may belong to a new mesh once the old one is gone.
  if (slot && slot->source.lock() == mesh) return slot.get();
  slot = std::make_unique<GpuMesh>();
  slot->source = mesh;
  Mesh normals;
  const Mesh* m = mesh.get();
  // The loop below reads one normal per vertex, so a mesh without a full set gets them computed on
  // a local copy, leaving the shared mesh untouched.
  if (mesh->normals.size() != mesh->vertices.size()) {
    normals = *mesh;
    normals.RecalculateNormals();
    m = &normals;
  }
  std::vector<float> data;
  data.reserve(m->vertices.size() * 6);
  for (size_t i = 0; i < m->vertices.size(); ++i) {
    const Vector3 p = m->vertices[i], n = m->normals[i];
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  std::vector<unsigned> tris(m->triangles.begin(), m->triangles.end());
  // Wireframes draw each triangle edge once.
  std::set<std::pair<unsigned, unsigned>> seen;
  std::vector<unsigned> edges;
  // Sorting the two ends makes 2-0 and 0-2 the same edge: triangles 0 1 2 and 0 2 3 give five
  // edges, ten indices, not six edges. An incomplete triangle at the end is left out.
  for (size_t t = 0; t + 2 < tris.size(); t += 3)
    for (int k = 0; k < 3; ++k) {
      unsigned a = tris[t + k], b = tris[t + (k + 1) % 3];
      if (a > b) std::swap(a, b);
      if (seen.insert({a, b}).second) edges.insert(edges.end(), {a, b});
    }
  glGenVertexArrays(1, &slot->vao);
  glBindVertexArray(slot->vao);
  glGenBuffers(1, &slot->vbo);
  glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glGenBuffers(1, &slot->ibo);
  // The vertex array remembers this index buffer, so a solid draw only has to bind the vertex
  // array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(tris.size() * sizeof(unsigned)),
               tris.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  glGenBuffers(1, &slot->edges);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->edges);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(edges.size() * sizeof(unsigned)),
               edges.data(), GL_STATIC_DRAW);
  slot->triangleIndices = static_cast<int>(tris.size());
  slot->edgeIndices = static_cast<int>(edges.size());
  return slot.get();
}

// Starts the atlas's frame as well as the window's, so it belongs once at the start of a frame.
void FrameDrawer::Clear(Color background, int width, int height) {
  atlas_.BeginFrame();
  glViewport(0, 0, width, height);
  glClearColor(background.r, background.g, background.b, 1.0f);
  glClearDepth(1.0);
  // Zero stands for an unmarked pixel; DrawFrame writes 1 where something in front is seen.
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void FrameDrawer::DrawFrame(const RenderFrame& frame, int width, int height) {
  Clear(frame.background, width, height);
  // Depth testing and blending are set anew because Begin2D left them the other way round in the
  // previous frame.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);  // meshes come in either winding
  glDisable(GL_BLEND);
  glUseProgram(litProgram_);
  // Matrices apply from right to left: world, then view, then projection.
  const Matrix4x4 viewProjection = frame.projection * frame.view;
  const Color light = frame.light.color * frame.light.intensity;
  glUniform3f(Uniform(litProgram_, "uLightDirection"), frame.light.direction.x,
              frame.light.direction.y, frame.light.direction.z);
  glUniform3f(Uniform(litProgram_, "uLightColor"), light.r, light.g, light.b);
  glUniform1f(Uniform(litProgram_, "uAmbient"), frame.light.ambient);
  const int mvp = Uniform(litProgram_, "uMvp"), normal = Uniform(litProgram_, "uNormalMatrix");
  const int color = Uniform(litProgram_, "uColor"), lit = Uniform(litProgram_, "uLit");
  const int colorBottom = Uniform(litProgram_, "uColorBottom");
  const int gradient = Uniform(litProgram_, "uGradient");
  const int boundsY = Uniform(litProgram_, "uBoundsY");
  const auto draw = [&](const RenderItem& item) {
    if (!item.mesh || item.mesh->triangles.empty()) return;
    GpuMesh* gpu = Upload(item.mesh);
    const Matrix4x4 m = viewProjection * item.world;
    glUniformMatrix4fv(mvp, 1, GL_FALSE, m.m);
    glUniformMatrix3fv(normal, 1, GL_FALSE, NormalMatrix(item.world).data());
    glUniform4f(color, item.color.r, item.color.g, item.color.b, item.color.a);
    // A background is seen as it is, not lit.
    glUniform1f(lit, item.wireframe || item.gradientBottom ? 0.0f : 1.0f);
    // Without a gradient the bottom colour is just the item's own, and uGradient at 0 makes the
    // shader ignore it.
    const Color bottom = item.gradientBottom.value_or(item.color);
    glUniform4f(colorBottom, bottom.r, bottom.g, bottom.b, bottom.a);
    glUniform1f(gradient, item.gradientBottom ? 1.0f : 0.0f);
    const Bounds& b = item.mesh->bounds;
    // A centre of 1 and an extent of 0.5 give a lowest y of 0.5 and a height of 1.
    glUniform2f(boundsY, b.center.y - b.extents.y, 2 * b.extents.y);
    glBindVertexArray(gpu->vao);
    if (item.wireframe) {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->edges);
      glDrawElements(GL_LINES, gpu->edgeIndices, GL_UNSIGNED_INT, nullptr);
      // The edge buffer was bound into the mesh's vertex array, so the triangle buffer goes back;
      // otherwise the next solid draw of this mesh would read edge indices as triangles.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
    } else {
      glDrawElements(GL_TRIANGLES, gpu->triangleIndices, GL_UNSIGNED_INT, nullptr);
    }
  };
  // The scene first; then what is seen in front, marking its pixels; then the other bodies,
  // which the marks keep off it, so a runner in a pack never covers the one in front.
  const auto body = [](const RenderItem& item) {
    // Only solid capsules are held back for the last pass; a wireframe capsule is drawn with the
    // scene.
    return item.kind == RenderItemKind::Capsule && !item.wireframe;
  };
  for (const RenderItem& item : frame.items)
    if (!item.inFront && !body(item)) draw(item);
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  // The mark is written only where the depth test passes too, so parts hidden behind the scene
  // leave no mark.
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  for (const RenderItem& item : frame.items)
    if (item.inFront) draw(item);
  // From here a pixel marked 1 rejects the fragment whatever its depth, even if the body is nearer
  // to the camera. Marks are no longer written, and the depth test still applies elsewhere.
  glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  for (const RenderItem& item : frame.items)
    if (!item.inFront && body(item)) draw(item);
  // Left on, this test would also keep lines and the interface off the marked pixels.
  glDisable(GL_STENCIL_TEST);
  glBindVertexArray(0);

  // Lines as ribbons turned towards the camera.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The inverse of the view matrix places the camera in the world, so its position is the eye.
  const Vector3 eye = frame.view.Inverse().GetPosition();
  // The batch is reset by hand rather than by Begin2D, which would turn the depth test off and let
  // lines show through the scene.
  batch_.clear();
  mode_ = Mode::Solid;
  for (const RenderLine& line : frame.lines) {
    const size_t n = line.points.size();
    // A line of fewer than two points draws nothing, which also keeps n - 1 from being zero in the
    // divisions below.
    for (size_t i = 0; i + 1 < n; ++i) {
      const float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
      const float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
      const Vector3 a = line.points[i], b = line.points[i + 1];
      // At right angles to both the segment and the line of sight, so the ribbon shows its full
      // width to the camera.
      const Vector3 side = Vector3::Cross(b - a, a - eye).Normalized();
      // Half the width goes to each side: from 2 to 4, halfway along, the width is 3 and wa is
      // 1.5.
      const float wa = (line.startWidth + (line.endWidth - line.startWidth) * t0) * 0.5f;
      const float wb = (line.startWidth + (line.endWidth - line.startWidth) * t1) * 0.5f;
      const Color ca = Color::Lerp(line.startColor, line.endColor, t0);
      const Color cb = Color::Lerp(line.startColor, line.endColor, t1);
      const Vector3 p[4] = {a - side * wa, a + side * wa, b + side * wb, b - side * wb};
      const Color c[4] = {ca, ca, cb, cb};
      // Two triangles sharing the diagonal from corner 0 to corner 2.
      for (int k : {0, 1, 2, 0, 2, 3})
        batch_.push_back({p[k].x, p[k].y, p[k].z, 0, 0, c[k].r, c[k].g, c[k].b, c[k].a});
    }
  }
  // These vertices are world points, so the batch needs the camera's matrix; it must be flushed
  // before Begin2D clears it and switches to pixels.
  pixels_ = viewProjection;
  Flush();

  // Labels over the scene, placed where the camera sees them.
  Begin2D(width, height);
  for (const RenderText& text : frame.texts) {
    glyphs_.clear();
    // The label's screen y counts from the bottom while the batch counts from the top: in a window
    // 900 high, 100 becomes 800.
    atlas_.LayoutAt(text.text, text.color, text.font.get(), text.pixelSize,
                    {text.screen.x, static_cast<float>(height) - text.screen.y}, text.anchor,
                    glyphs_);
    PushText(glyphs_);
  }
  Flush();
}

// Discards whatever is still in the batch, so earlier drawing must have been flushed. With the
// depth test off, the order of pushing alone decides what lies on top.
void FrameDrawer::Begin2D(int width, int height) {
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  pixels_ = PixelProjection(width, height);
  batch_.clear();
  mode_ = Mode::Solid;
}

void FrameDrawer::PushQuad(const Rect& r, const Rect& uv, Color c, Mode mode) {
  // One draw call has one mode, so a change sends the waiting quads first. This keeps the drawing
  // order when boxes and text alternate, at the cost of a draw call per switch.
  if (mode != mode_) {
    Flush();
    mode_ = mode;
  }
  const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
  const Vertex2D v[4] = {{x0, y0, 0, u0, v0, c.r, c.g, c.b, c.a},
                         {x1, y0, 0, u1, v0, c.r, c.g, c.b, c.a},
                         {x1, y1, 0, u1, v1, c.r, c.g, c.b, c.a},
                         {x0, y1, 0, u0, v1, c.r, c.g, c.b, c.a}};
  for (int k : {0, 1, 2, 0, 2, 3}) batch_.push_back(v[k]);
}

void FrameDrawer::PushText(const std::vector<GlyphQuad>& glyphs) {
  for (const GlyphQuad& g : glyphs) PushQuad(g.rect, g.uv, g.color, Mode::Text);
}

void FrameDrawer::Flush() {
  // An empty batch is normal here, as when the first quad pushed is text.
  if (batch_.empty()) return;
  glUseProgram(flatProgram_);
  glUniformMatrix4fv(Uniform(flatProgram_, "uMvp"), 1, GL_FALSE, pixels_.m);
  glUniform1f(Uniform(flatProgram_, "uText"), mode_ == Mode::Text ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_.Texture());
  glUniform1i(Uniform(flatProgram_, "uAtlas"), 0);
  glBindVertexArray(flatVao_);
  // The vertex array does not hold the array buffer binding that glBufferData writes to, so the
  // buffer is bound as well.
  glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex2D)),
               batch_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
  glBindVertexArray(0);
  batch_.clear();
}

// Relies on items coming in drawing order. Quads and glyphs are pushed in that order, so a later
// image covers an earlier text.
void FrameDrawer::DrawCanvas(const std::vector<DrawItem>& items, const CanvasViewport& viewport,
                             int width, int height) {
  Begin2D(width, height);
  for (const DrawItem& item : items) {
    const Rect r = CanvasToPixels(viewport, item.rect);
    if (item.kind == DrawItem::Kind::Quad) {
      // Sprites have no pixels: a flat quad in the image's colour.
      PushQuad(r, {}, item.color, Mode::Solid);
      continue;
    }
    // A source that is null or not a Text has no alignment to give, so its text is centred.
    const auto* text = dynamic_cast<const Text*>(item.source);
    glyphs_.clear();
    // The font size is in canvas units: 40 at a viewport scale of 0.5 is laid out at 20 pixels. It
    // already includes the element's own scale, so item.scale is not applied again.
    atlas_.Layout(item.runs, item.color, item.font.get(), item.fontSize * viewport.scale, r,
                  text ? text->alignment : TextAnchor::MiddleCenter, glyphs_);
    PushText(glyphs_);
  }
  Flush();
}

// Rectangles are already window pixels from the top-left, so no viewport is needed. Each
// background is pushed before its text and stays beneath it.
void FrameDrawer::DrawGui(const std::vector<GuiItem>& items, int width, int height) {
  Begin2D(width, height);
  for (const GuiItem& item : items) {
    glyphs_.clear();
    // A run without a colour takes the white passed to Layout.
    const std::vector<TextRun> runs{TextRun{item.text, std::nullopt}};
    switch (item.kind) {
      case GuiItem::Kind::Box:
        PushQuad(item.rect, {}, kGuiBoxColor, Mode::Solid);
        atlas_.Layout(runs, Color::White(), nullptr, kGuiBoxTitle, item.rect,
                      TextAnchor::UpperCenter, glyphs_);
        break;
      case GuiItem::Kind::Button:
        PushQuad(item.rect, {}, kGuiButtonColor, Mode::Solid);
        atlas_.Layout(runs, Color::White(), nullptr, item.rect.height * kGuiButtonShare, item.rect,
                      TextAnchor::MiddleCenter, glyphs_);
        break;
      case GuiItem::Kind::Label:
        // A label has no background, and its text follows its height: 20 pixels give a size of 16.
        atlas_.Layout(runs, Color::White(), nullptr, item.rect.height * kGuiLabelShare, item.rect,
                      TextAnchor::UpperLeft, glyphs_);
        break;
    }
    PushText(glyphs_);
  }
  Flush();
}

}  // namespace engine::window
