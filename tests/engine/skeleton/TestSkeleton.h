#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonData.h"

namespace test {

// A small skeleton: a head with a face (per skin), an eye and an empty hat slot.
//   "loop-a"  1 s, head rotates 0 -> 10, events "step" at 0.05 and 0.95
//   "blink"   0.8 s, eye: open, closed at 0.4, open at 0.6; eye colour red -> blue
//   "nod"     0.5 s, head stepped rotation 0 then 20 at 0.25, event "end" at 0.5
//   "pose"    no keys after 0 (duration 0)
inline nlohmann::json TestSkeletonJson() {
  return nlohmann::json::parse(R"({
    "bones": [
      {"name": "root"},
      {"name": "head", "parent": "root", "y": 1, "length": 1},
      {"name": "hatBone", "parent": "head", "y": 0.5}
    ],
    "slots": [
      {"name": "face", "bone": "head", "attachment": "face"},
      {"name": "eye", "bone": "head", "attachment": "open", "color": "#ff0000"},
      {"name": "hat", "bone": "hatBone"}
    ],
    "skins": [
      {"name": "default", "attachments": {
        "eye": {"open": {"type": "circle", "radius": 0.1},
                "closed": {"type": "line", "points": [[-0.1, 0], [0.1, 0]], "width": 0.02}},
        "hat": {"cap": {"type": "rect", "width": 1, "height": 0.4, "radius": 0.1},
                "crown": {"type": "region", "sprite": "Hats/crown", "width": 1, "height": 0.5}}}},
      {"name": "skin-1", "attachments": {"face": {"face": {"type": "circle", "radius": 1, "color": "#ffcc99"}}}},
      {"name": "skin-2", "attachments": {"face": {"face": {"type": "circle", "radius": 1, "color": "#99ccff"}}}}
    ],
    "events": [{"name": "end"}, {"name": "step", "int": 3, "string": "left"}],
    "animations": [
      {"name": "loop-a",
       "bones": {"head": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 10}]}},
       "events": [{"time": 0.95, "name": "step", "int": 7}, {"time": 0.05, "name": "step"}]},
      {"name": "blink",
       "slots": {"eye": {
         "attachment": [{"time": 0, "name": "open"}, {"time": 0.4, "name": "closed"},
                        {"time": 0.6, "name": "open"}],
         "color": [{"time": 0, "color": "#ff0000"}, {"time": 0.8, "color": "#0000ff"}]}}},
      {"name": "nod",
       "bones": {"head": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"},
                                     {"time": 0.25, "angle": 20}]}},
       "events": [{"time": 0.5, "name": "end"}]},
      {"name": "pose", "bones": {"head": {"translate": [{"time": 0, "x": 1, "y": 0}]}}}
    ]
  })");
}

inline std::shared_ptr<engine::SkeletonData> TestSkeletonData() {
  return engine::SkeletonData::Read(TestSkeletonJson(), "Test");
}

// Everything an animation state reports, as "kind:animation[:event]".
struct StateRecorder {
  std::vector<std::string> lines;

  void Attach(engine::AnimationState& state) {
    state.AddListener([this](const engine::AnimationStateEvent& e) {
      static const char* kinds[] = {"start", "complete", "end", "event"};
      std::string line =
          std::string(kinds[static_cast<int>(e.kind)]) + ":" + e.entry.AnimationName();
      if (e.event) line += ":" + e.event->name + "@" + std::to_string(e.event->intValue);
      lines.push_back(line);
    });
  }
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

}  // namespace test
