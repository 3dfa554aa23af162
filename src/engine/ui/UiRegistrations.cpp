#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
ComponentRegistration<Text> text("Text");
ComponentRegistration<CanvasScaler> canvasScaler("CanvasScaler");
}  // namespace
}  // namespace engine
