#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

// A line of UI text.
class Text : public Component {
 public:
  std::string text;
  Color color{0.2f, 0.2f, 0.25f, 1};
  int fontSize = 48;

  static void Describe(FieldList<Text>& f) {
    f.Field("text", &Text::text).Field("color", &Text::color).Field("fontSize", &Text::fontSize);
  }
};

}  // namespace engine
