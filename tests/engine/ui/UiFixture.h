/*
 * Supplies UI tests with a ready canvas, a short way to add rects and images under it, and
 * simulated pointer input. UiScene sizes the engine's screen and builds the canvas;
 * ScrollViewScene builds on a UiScene to add a scrolling view. Pointer calls only inject events
 * into Input, so a test runs engine frames between them to let the UI respond.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace test {

// A canvas scaled from 1080x1920 by width, and helpers to hang UI objects under it.
struct UiScene {
  // Held by reference, so the engine must outlive the scene; fixtures declare it first.
  engine::Engine& engine;
  engine::Canvas* canvas = nullptr;
  engine::CanvasScaler* scaler = nullptr;

  // At the default size the canvas scale is 1, so canvas units and screen pixels agree and the
  // centre is (540, 960).
  explicit UiScene(engine::Engine& e, int width = 1080, int height = 1920) : engine(e) {
    engine.SetScreenSize(width, height);
    engine::GameObject* root = engine.CreateGameObject("Canvas");
    canvas = root->AddComponent<engine::Canvas>();
    scaler = root->AddComponent<engine::CanvasScaler>();
  }

  engine::RectTransform* Add(const char* name, engine::GameObject* parent, engine::Vector2 size,
                             engine::Vector2 anchored = {},
                             engine::Vector2 anchorMin = {0.5f, 0.5f},
                             engine::Vector2 anchorMax = {0.5f, 0.5f},
                             engine::Vector2 pivot = {0.5f, 0.5f}) {
    // A null parent hangs the object directly under the canvas.
    engine::GameObject* object = engine.CreateGameObject(name, parent ? parent : &canvas->Owner());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetPivot(pivot);
    // The size adds to the span between the anchors. With equal anchors it is the full size; the
    // scroll content, anchored from 0 to 1 across, passes a width of 0 and gets its parent's 400.
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(anchored);
    return rect;
  }

  engine::UiImage* AddImage(const char* name, engine::GameObject* parent, engine::Vector2 size,
                            engine::Vector2 anchored = {}) {
    return Add(name, parent, size, anchored)->Owner().AddComponent<engine::UiImage>();
  }

  engine::Input& GetInput() { return engine.Service<engine::Input>(); }
  void Press(engine::Vector2 at) {
    GetInput().InjectPointer(engine::InputEvent::Kind::PointerDown, at);
  }
  void Move(engine::Vector2 at) {
    GetInput().InjectPointer(engine::InputEvent::Kind::PointerMove, at);
  }
  void Release(engine::Vector2 at) {
    GetInput().InjectPointer(engine::InputEvent::Kind::PointerUp, at);
  }
  // A press and release a frame apart.
  void Tap(engine::Vector2 at) {
    Press(at);
    // Lets the press be handled before the release arrives.
    engine.Frame();
    Release(at);
    engine.Frame();
  }
};

// A 400x400 view over a 400x1200 list anchored to its top, scrolling vertically
// without inertia.
struct ScrollViewScene {
  explicit ScrollViewScene(UiScene& ui)
      : view(ui.AddImage("View", nullptr, {400, 400})),
        content(ui.Add("Content", &view->Owner(), {0, 1200}, {0, 0}, {0, 1}, {1, 1}, {0.5f, 1})),
        scroll(view->Owner().AddComponent<engine::ScrollRect>()) {
    scroll->content = content;
    scroll->horizontal = false;
    scroll->inertia = false;
  }
  // Members are initialised in this order, not in that of the constructor's list. The content is
  // created under view and the scroll component is added to it, so view has to stay first.
  engine::UiImage* view;
  engine::RectTransform* content;
  engine::ScrollRect* scroll;
};

}  // namespace test
