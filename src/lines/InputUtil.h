#pragma once

// Pointer questions that do not belong to one component.
class InputUtil {
 public:
  // True when a UI element lies under the current pointer position.
  static bool CheckTouchUI();
};
