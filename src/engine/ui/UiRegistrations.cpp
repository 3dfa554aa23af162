/*
 * Ties UI component types to their text names through static objects, whose constructors run
 * during program start-up without any call from here. The objects are private to this file, so no
 * other code can refer to them.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiParticles.h"

namespace engine {
namespace {
ComponentRegistration<RectTransform> rectTransform("RectTransform");
ComponentRegistration<Canvas> canvas("Canvas");
ComponentRegistration<CanvasScaler> canvasScaler("CanvasScaler");
ComponentRegistration<CanvasGroup> canvasGroup("CanvasGroup");
// The one name here that differs from its class; text that uses these names must say Image.
ComponentRegistration<UiImage> image("Image");
ComponentRegistration<Text> text("Text");
ComponentRegistration<Button> button("Button");
ComponentRegistration<ScrollRect> scrollRect("ScrollRect");
ComponentRegistration<Mask> mask("Mask");
ComponentRegistration<RawImage> rawImage("RawImage");
ComponentRegistration<RecyclingListView> recyclingListView("RecyclingListView");
ComponentRegistration<UiParticles> uiParticles("UiParticles");
}  // namespace
}  // namespace engine
