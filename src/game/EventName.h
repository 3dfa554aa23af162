#pragma once

// Names of the events sent through EventDispacher.
struct EventName {
  static constexpr const char* OnDestroyHingeJoint = "OnDestroyHingeJoint";
  static constexpr const char* OnCollidePendulum = "OnCollidePendulum";
  static constexpr const char* DoWin = "DoWin";
};
