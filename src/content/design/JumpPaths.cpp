/*
 * Simulates the jumps of one demo map and turns them into JSON and SVG text. RunJumpPaths builds a
 * design scene of its own, runs each platform's command and copies every path and box it needs
 * into a JumpPathsResult. The two writers read only that result, so they can run after the scene
 * is gone. The simulation tool appends its outcomes to one shared list, and a read index pairs
 * them with the paths, so commands and reads have to stay in step. The kind strings given to each
 * path also choose its colour in the drawing.
 */
#include "content/design/JumpPaths.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "content/design/DesignScene.h"
#include "content/maps/DemoMaps.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "race/PolePlatform.h"
#include "race/Rope.h"
#include "race/SlidePlatform.h"
#include "race/Swing.h"
#include "race/SwingRotate.h"
#include "race/Trampoline.h"
#include "race/TriggerInfo.h"
#include "race/Zipline.h"

namespace content {

namespace {

using engine::Vector2;
using engine::Vector3;

// Indexed like Trampoline::paths, so the order here decides which edge name a path gets.
constexpr const char* kTrampolineEdges[] = {"middle", "right", "left"};
constexpr float kPixelsPerUnit = 20;
constexpr float kMarginUnits = 2;  // round the drawing
constexpr float kLineWidth = 2;    // px, whatever the scale
constexpr float kDotRadius = 0.15f;
constexpr float kMarkSize = 0.3f;
constexpr float kLabelSize = 11;  // px
// How far from the map's origin the picture reaches, in units: a spot given far out, and a path
// that falls on from there, are drawn at the picture's edge, so that its size and every
// coordinate stay finite SVG numbers.
constexpr float kMaxReach = 10000;

// NaN is caught first because std::clamp would hand it back unchanged. Infinities end at the
// limit, and 25000 becomes 10000.
float InView(float v) {
  return std::isnan(v) ? 0 : std::clamp(v, -kMaxReach, kMaxReach);
}

// The buffer holds any finite float at the decimals used here: at most a sign, 39 digits, the
// point and 4 decimals, 45 characters.
std::string Fixed(float v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
  return buf;
}

// The map's boxes seen from the side; coins and the racer's own capsule are left out.
std::vector<SideShape> SideView(engine::GameObject& map) {
  std::vector<SideShape> out;
  for (const engine::BoxCollider* box : map.GetComponentsInChildren<engine::BoxCollider>()) {
    SideShape s;
    // The order of the tests matters: a box that is no trigger is solid whatever else it carries,
    // and a trigger with both a TriggerInfo and a platform counts as a zone.
    if (!box->IsTrigger()) {
      s.kind = SideShape::Kind::Solid;
    } else if (box->GetComponent<TriggerInfo>()) {
      s.kind = SideShape::Kind::Zone;
    } else if (box->GetComponent<PlatformBase>()) {
      s.kind = SideShape::Kind::Device;
    } else {
      continue;
    }
    const engine::Transform& t = box->GetTransform();
    const Vector3 c = t.TransformPoint(box->Center());
    const Vector3 scale = t.LossyScale();
    s.name = box->GetGameObject().Name();
    s.center = {c.x, c.y};
    // A mirrored object has a negative scale, and an SVG rectangle may not have a negative width:
    // size 2 at scale -1.5 gives 3.
    s.size = {std::fabs(box->Size().x * scale.x), std::fabs(box->Size().y * scale.y)};
    s.degrees = t.EulerAngles().z;
    out.push_back(s);
  }
  // Filled solids first, outlines over them.
  std::stable_sort(out.begin(), out.end(),
                   [](const SideShape& a, const SideShape& b) { return a.kind < b.kind; });
  return out;
}

// The written form of a JumpPath, with points as plain number lists. noStart and atWall are not
// carried over, so a path without a start point shows up as one with no points, time 0 and landed
// false.
struct JsonPath {
  std::string object;
  std::string kind;
  std::string edge;
  std::vector<float> start;
  float time = 0;
  bool landed = false;
  std::vector<std::vector<float>> points;
};

struct JsonPaths {
  int map = 0;
  std::string name;
  float fixedStep = 0;
  std::vector<JsonPath> paths;
};

std::vector<float> Point(Vector3 v) {
  return {v.x, v.y, v.z};
}

// Compares by text, so a kind added in RunJumpPaths needs its exact spelling here, or it is drawn
// in black.
const char* KindColour(const std::string& kind) {
  static const std::pair<const char*, const char*> colours[] = {
      {"trampoline", "#d7301f"},  {"slide", "#1f78b4"},          {"swing", "#7b3294"},
      {"rope", "#1a9641"},        {"pole", "#e66101"},           {"jump", "#252525"},
      {"double jump", "#737373"}, {"jump and climb", "#8c510a"}, {"wall climb", "#c51b7d"}};
  for (const auto& [k, c] : colours)
    if (kind == k) return c;
  return "#000000";
}

// The field names become the JSON keys, and JumpPathsJson looks for "edge" and "paths" by name, so
// renaming either field means changing that function too.
ENGINE_JSON_RECORD(JsonPath, object, kind, edge, start, time, landed, points)
ENGINE_JSON_RECORD(JsonPaths, map, name, fixedStep, paths)

}  // namespace

// Copies the result into the records, encodes them, then lays out the outer object by hand, using
// Dump for each key and value so that strings come out quoted and escaped.
std::string JumpPathsJson(const JumpPathsResult& r) {
  JsonPaths file{r.map, r.name, r.fixedStep, {}};
  for (const JumpPath& p : r.paths) {
    JsonPath j{p.object, p.kind, p.edge, Point(p.start), p.time, p.landed, {}};
    for (const Vector3& v : p.points) j.points.push_back(Point(v));
    file.paths.push_back(std::move(j));
  }
  engine::JsonValue json;
  engine::json_detail::Codec<JsonPaths>::Write(json, file);
  // One line per field and one per path: a designer reads the file, a path's points stay short.
  std::string text = "{\n";
  // Every other field ends in a comma and "paths" ends in none, so "paths" has to be the last key
  // visited for the text to be valid JSON.
  for (auto it = json.begin(); it != json.end(); ++it) {
    text += "  " + engine::json_detail::Dump(it.key()) + ": ";
    if (it.key() != "paths") {
      text += engine::json_detail::Dump(it.value()) + ",\n";
      continue;
    }
    text += "[";
    bool first = true;
    for (engine::JsonValue& p : it.value()) {
      // Only trampoline paths leave from an edge.
      if (p["edge"].get<std::string>().empty()) p.erase("edge");
      // The separator goes before each path, not after it, so no comma trails the last one.
      text += (first ? "\n    " : ",\n    ") + engine::json_detail::Dump(p);
      first = false;
    }
    // With no paths the bracket closes at once, giving "[]"; otherwise it goes on a line of its
    // own.
    text += first ? "]\n" : "\n  ]\n";
  }
  return text + "}\n";
}

// Works in three passes: measure the extent, draw boxes and paths in a group that flips y, and put
// the labels in a second group in plain pixels.
std::string JumpPathsSvg(const JumpPathsResult& r) {
  // The drawing's extent in map units: every shape's corners and every path point.
  float minX = engine::kInfinity, minY = engine::kInfinity;
  // The limits start inside out, so the first point sets both ends, and minX stays above maxX only
  // if nothing was added.
  float maxX = -engine::kInfinity, maxY = -engine::kInfinity;
  auto grow = [&](float x, float y) {
    x = InView(x);
    y = InView(y);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  };
  for (const SideShape& s : r.shapes) {
    // Half the diagonal reaches the corners at any turn, so the rotation needs no working out: a 6
    // by 8 box reaches 5 units each way.
    const float reach = 0.5f * std::hypot(s.size.x, s.size.y);
    grow(s.center.x - reach, s.center.y - reach);
    grow(s.center.x + reach, s.center.y + reach);
  }
  for (const JumpPath& p : r.paths)
    for (const Vector3& v : p.points) grow(v.x, v.y);
  // An empty result collapses to the origin, and the margins then make a picture of 80 by 80 px.
  if (minX > maxX) minX = maxX = minY = maxY = 0;
  minX -= kMarginUnits;
  minY -= kMarginUnits;
  maxX += kMarginUnits;
  maxY += kMarginUnits;
  // The clamping in grow bounds this: at most 20000 units plus 4 of margin, or 400080 px.
  const float width = (maxX - minX) * kPixelsPerUnit;
  const float height = (maxY - minY) * kPixelsPerUnit;
  // Map (x, y) to pixels: x right from minX, y up from minY.
  auto px = [&](float x) { return (x - minX) * kPixelsPerUnit; };
  // px and py must agree with the transform of the "map" group below. With minX -2 and maxY 5, the
  // point (1, 3) lands at pixel (60, 40) either way.
  auto py = [&](float y) { return (maxY - y) * kPixelsPerUnit; };

  pugi::xml_document doc;
  pugi::xml_node svg = doc.append_child("svg");
  svg.append_attribute("xmlns") = "http://www.w3.org/2000/svg";
  // pugixml copies the text on assignment, so the temporary string may end with the statement.
  svg.append_attribute("width") = Fixed(width, 0).c_str();
  svg.append_attribute("height") = Fixed(height, 0).c_str();
  svg.append_attribute("viewBox") = ("0 0 " + Fixed(width, 0) + " " + Fixed(height, 0)).c_str();
  svg.append_child("title").text() =
      ("Jump paths of map " + std::to_string(r.map) + " (" + r.name + ")").c_str();
  pugi::xml_node back = svg.append_child("rect");
  back.append_attribute("width") = "100%";
  back.append_attribute("height") = "100%";
  back.append_attribute("fill") = "#ffffff";

  // Inside this group coordinates are map units, y up.
  pugi::xml_node world = svg.append_child("g");
  world.append_attribute("id") = "map";
  // The scale applies first and the translation second. The negative y scale turns the picture y
  // up, and it would also turn text upside down.
  world.append_attribute("transform") =
      ("translate(" + Fixed(-minX * kPixelsPerUnit, 3) + " " + Fixed(maxY * kPixelsPerUnit, 3) +
       ") scale(" + Fixed(kPixelsPerUnit, 0) + " " + Fixed(-kPixelsPerUnit, 0) + ")")
          .c_str();
  auto style = [](pugi::xml_node n, const char* fill, const char* stroke, const char* dash) {
    n.append_attribute("fill") = fill;
    n.append_attribute("stroke") = stroke;
    n.append_attribute("stroke-width") = Fixed(kLineWidth, 0).c_str();
    // Without this the group's scale of 20 would widen the 2 px stroke to 40 px.
    n.append_attribute("vector-effect") = "non-scaling-stroke";
    if (dash) n.append_attribute("stroke-dasharray") = dash;
  };
  for (const SideShape& s : r.shapes) {
    pugi::xml_node rect = world.append_child("rect");
    rect.append_attribute("class") = s.kind == SideShape::Kind::Solid    ? "solid"
                                     : s.kind == SideShape::Kind::Device ? "device"
                                                                         : "zone";
    // The box is drawn around its own origin, so that the rotation below turns it about its
    // centre.
    rect.append_attribute("x") = Fixed(-s.size.x * 0.5f, 3).c_str();
    rect.append_attribute("y") = Fixed(-s.size.y * 0.5f, 3).c_str();
    rect.append_attribute("width") = Fixed(s.size.x, 3).c_str();
    rect.append_attribute("height") = Fixed(s.size.y, 3).c_str();
    // SVG applies the last entry first: turn, then move. Swapping them would swing the box around
    // the map's origin. In the flipped group a positive angle turns counter-clockwise on screen.
    rect.append_attribute("transform") =
        ("translate(" + Fixed(InView(s.center.x), 3) + " " + Fixed(InView(s.center.y), 3) +
         ") rotate(" + Fixed(s.degrees, 2) + ")")
            .c_str();
    rect.append_child("title").text() = s.name.c_str();
    switch (s.kind) {
      case SideShape::Kind::Solid:
        style(rect, "#b8a88a", "#6b5e45", nullptr);
        break;
      case SideShape::Kind::Device:
        style(rect, "none", "#3b6ea5", nullptr);
        break;
      case SideShape::Kind::Zone:
        style(rect, "none", "#8a8a8a", "4 3");
        break;
    }
  }

  // Added after the map group, so the labels are painted over boxes and paths.
  pugi::xml_node labels = svg.append_child("g");
  labels.append_attribute("id") = "labels";
  labels.append_attribute("font-family") = "sans-serif";
  labels.append_attribute("font-size") = Fixed(kLabelSize, 0).c_str();
  for (const JumpPath& p : r.paths) {
    // Skips paths with no start point, which also keeps the back() call below valid. They still
    // appear in the JSON.
    if (p.points.empty()) continue;
    const char* colour = KindColour(p.kind);
    pugi::xml_node g = world.append_child("g");
    g.append_attribute("class") = "path";
    g.append_attribute("data-object") = p.object.c_str();
    g.append_attribute("data-kind") = p.kind.c_str();
    if (!p.edge.empty()) g.append_attribute("data-edge") = p.edge.c_str();
    std::string points;
    for (const Vector3& v : p.points) {
      if (!points.empty()) points += ' ';
      // Pairs read "x,y" with a space between them, such as "1.0000,3.0000 1.5000,3.7500"; z is
      // dropped in this side view.
      points += Fixed(InView(v.x), 4) + "," + Fixed(InView(v.y), 4);
    }
    pugi::xml_node line = g.append_child("polyline");
    line.append_attribute("points") = points.c_str();
    // The fill has to be switched off, because SVG fills the area under an open polyline in black
    // by default.
    style(line, "none", colour, nullptr);
    pugi::xml_node dot = g.append_child("circle");
    const Vector2 start{InView(p.start.x), InView(p.start.y)};
    dot.append_attribute("cx") = Fixed(start.x, 4).c_str();
    dot.append_attribute("cy") = Fixed(start.y, 4).c_str();
    // The radius is in map units: 0.15 becomes 3 px after the group's scale.
    dot.append_attribute("r") = Fixed(kDotRadius, 2).c_str();
    dot.append_attribute("fill") = colour;
    // A cross where it landed, a ring where the step limit stopped it.
    const Vector2 end{InView(p.points.back().x), InView(p.points.back().y)};
    if (p.landed) {
      pugi::xml_node cross = g.append_child("path");
      cross.append_attribute("class") = "landed";
      // Half the width of the cross in map units, 6 px on screen; the path below draws its two
      // diagonals.
      const float m = kMarkSize;
      cross.append_attribute("d") =
          ("M" + Fixed(end.x - m, 3) + " " + Fixed(end.y - m, 3) + " L" + Fixed(end.x + m, 3) +
           " " + Fixed(end.y + m, 3) + " M" + Fixed(end.x - m, 3) + " " + Fixed(end.y + m, 3) +
           " L" + Fixed(end.x + m, 3) + " " + Fixed(end.y - m, 3))
              .c_str();
      style(cross, "none", colour, nullptr);
    } else {
      pugi::xml_node ring = g.append_child("circle");
      ring.append_attribute("class") = "capped";
      ring.append_attribute("cx") = Fixed(end.x, 4).c_str();
      ring.append_attribute("cy") = Fixed(end.y, 4).c_str();
      ring.append_attribute("r") = Fixed(kMarkSize, 2).c_str();
      style(ring, "none", colour, nullptr);
    }
    // Labels stay upright, outside the flipped group.
    pugi::xml_node text = labels.append_child("text");
    // The group's transform does not reach the labels, so px and py convert the start, and the
    // text sits 4 px right of it and 4 px above.
    text.append_attribute("x") = Fixed(px(start.x) + 4, 1).c_str();
    text.append_attribute("y") = Fixed(py(start.y) - 4, 1).c_str();
    text.append_attribute("fill") = colour;
    text.text() = (p.object + (p.edge.empty() ? "" : " " + p.edge)).c_str();
  }

  std::ostringstream out;
  // Saving indents by two spaces, puts an XML declaration first and escapes special characters in
  // object names.
  doc.save(out, "  ");
  return out.str();
}

std::string DefaultJumpPathsFile(int mapId) {
  return "jump-paths-" + std::to_string(mapId) + ".json";
}

// Tests noStart first, since such a path also has landed false and would otherwise read "step
// limit". A typical line is "Ramp (trampoline left): 42 points, 0.84 s, lands at (3.10, 1.00)".
std::string DescribePath(const JumpPath& p) {
  std::string line = p.object + " (" + p.kind + (p.edge.empty() ? "" : " " + p.edge) + "): ";
  if (p.noStart) return line + "no start point";
  line += std::to_string(p.points.size()) + " points, " + Fixed(p.time, 2) + " s, ";
  if (!p.landed) return line + "step limit";
  // Relies on a landed path having at least one point, which RunJumpPaths ensures when it sets
  // landed.
  const Vector3 end = p.points.back();
  return line + (p.atWall ? "stops at a wall at (" : "lands at (") + Fixed(end.x, 2) + ", " +
         Fixed(end.y, 2) + ")";
}

// On failure returns early with ran false and the reason in error. An empty print function is
// allowed and simply prints nothing.
JumpPathsResult RunJumpPaths(const JumpPathsOptions& options,
                             const std::function<void(const std::string&)>& print) {
  JumpPathsResult result;
  const auto& maps = DemoMaps();
  const auto info = std::find_if(maps.begin(), maps.end(),
                                 [&](const DemoMapInfo& m) { return m.id == options.mapId; });
  if (info == maps.end()) {
    result.error = "no demo map " + std::to_string(options.mapId);
    return result;
  }
  result.map = info->id;
  result.name = info->name;

  engine::Scene scene("design");
  // The design's pointers refer to objects in this local scene and are good only until the
  // function returns, so the result takes copies.
  const DesignScene design = BuildDesignScene(scene, options.mapId);
  // BuildDesignScene sets the tool last, so a tool that is there means testPlayer is set as well.
  if (!design.map || !design.tool) {
    result.error = "the design scene of map " + std::to_string(options.mapId) + " was not built";
    return result;
  }
  result.ran = true;
  result.fixedStep = engine::Time::FixedDeltaTime();
  PhysicsSimulation& tool = *design.tool;
  tool.startDirection = options.direction;
  tool.doubleJumpRange = options.doubleJumpRange;
  // Each simulation's outcome in order, read back after each object's command.
  size_t read = 0;
  // Takes the next unread outcome for the path it records. If the command left no outcome, time
  // stays 0 and landed false.
  auto add = [&](std::string object, std::string kind, std::string edge,
                 const std::vector<Vector3>& points) {
    JumpPath p;
    p.object = std::move(object);
    p.kind = std::move(kind);
    p.edge = std::move(edge);
    p.points = points;
    if (!p.points.empty()) p.start = p.points.front();
    if (read < tool.outcomes.size()) {
      p.time = tool.outcomes[read].time;
      // An empty path never counts as landed, because DescribePath reads the last point of a
      // landed one.
      p.landed = tool.outcomes[read].landed && !p.points.empty();
      p.atWall = p.landed && tool.outcomes[read].onWall;
      ++read;
    }
    if (print) print(DescribePath(p));
    result.paths.push_back(std::move(p));
  };
  auto noStart = [&](std::string object, std::string kind) {
    JumpPath p;
    p.object = std::move(object);
    p.kind = std::move(kind);
    p.noStart = true;
    if (print) print(DescribePath(p));
    result.paths.push_back(std::move(p));
  };

  // The first cast that fits picks the command; a platform of any other type adds nothing.
  for (PlatformBase* object : design.map->GetComponentsInChildren<PlatformBase>()) {
    const std::string name = object->GetGameObject().Name();
    if (auto* trampoline = dynamic_cast<Trampoline*>(object)) {
      trampoline->CalculatePaths();
      // Stops at the shorter of the two lists, so a path beyond the three named edges is left out.
      for (size_t i = 0; i < trampoline->paths.size() && i < std::size(kTrampolineEdges); ++i)
        add(name, "trampoline", kTrampolineEdges[i], trampoline->paths[i]);
    } else if (auto* slide = dynamic_cast<SlidePlatform*>(object)) {
      slide->CalculateJumpPath();
      if (slide->simulationEnabled)
        add(name, "slide", "", slide->jumpPath);
      else
        noStart(name, "slide");
    } else if (auto* bar = dynamic_cast<Swing*>(object)) {
      // The pivot holds the command and the path; its first bar stands for it.
      SwingRotate* pivot = bar->swingRotate.Get();
      // Several bars can share a pivot, and only the bar the pivot names as its own goes on, so
      // the path is recorded once. Leaving early skips the update of read, which does no harm as
      // no command has run.
      if (!pivot || pivot->SwingPart() != bar) continue;
      pivot->CalculateJumpPath();
      add(pivot->GetGameObject().Name(), "swing", "", pivot->jumpPath);
    } else if (auto* rope = dynamic_cast<Rope*>(object)) {
      // The parts hanging from a rope share its path.
      if (rope->GetParentRope() || !rope->RopeManager()) continue;
      rope->CalculateJumpPath();
      add(name, "rope", "", rope->jumpPath);
    } else if (auto* pole = dynamic_cast<PolePlatform*>(object)) {
      pole->CalculateJumpPath();
      add(name, "pole", "", pole->jumpPath);
    } else if (auto* zipline = dynamic_cast<Zipline*>(object)) {
      // The ride time is taken from the log: the last line written while the capture is in place,
      // or "?" if there was none. Ziplines get a printed line but no entry in the paths.
      engine::LogCapture capture;
      zipline->CalculateFullTime();
      const std::string time = capture.Lines().empty() ? "?" : capture.Lines().back().text;
      if (print) print(name + " (zipline): full ride " + time + " s");
    }
    // Skips outcomes that no path took up, such as those of a slide listed without a start point,
    // so the next object does not receive them.
    read = tool.outcomes.size();
  }

  if (options.from) {
    const Vector3 spot{options.from->x, options.from->y, 0};
    // The order counts: the reset comes first so that it cannot undo the placing, and the snap
    // works from the new position.
    auto placeAtSpot = [&] {
      tool.ResetPlayer();
      design.testPlayer->SetPlayerPosition(spot);
      tool.SnapGround();
    };
    placeAtSpot();
    tool.JumpSimulation();
    // add copies the path, so the double jump may change currentPath afterwards.
    add("spot", "jump", "", tool.currentPath);
    // The double jump goes on from the jump's own path.
    tool.DoubleJump();
    if (tool.currentPath.empty())
      noStart("spot", "double jump");
    else
      add("spot", "double jump", "", tool.currentPath);
    // noStart does not advance read, so an outcome left by an empty double jump is passed over
    // here.
    read = tool.outcomes.size();
    // Each remaining simulation starts afresh from the spot, not from where the last one ended.
    placeAtSpot();
    tool.JumpAndClimbSimulation();
    add("spot", "jump and climb", "", tool.currentPath);
    placeAtSpot();
    tool.ClimbWall();
    add("spot", "wall climb", "", tool.currentPath);
  }
  result.shapes = SideView(*design.map);
  return result;
}

}  // namespace content
