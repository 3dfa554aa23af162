/*
 * Both public fades go through Fade, which starts one tween for each live sprite and skeleton.
 * They share one flag, so only the first fade runs: after FadeIn, a later FadeOut does nothing.
 */
#include "level_objects/ObjectFader.h"

#include "engine/tween/Tweening.h"

static engine::ComponentRegistration<ObjectFader> registration("ObjectFader");

void ObjectFader::Describe(engine::FieldList<ObjectFader>& f) {
  f.Field("enableFade", &ObjectFader::enableFade)
      .Field("spriteRenderers", &ObjectFader::spriteRenderers)
      .Field("skeletonAnimations", &ObjectFader::skeletonAnimations);
}

void ObjectFader::FadeIn(float duration) {
  Fade(1, 0, duration);
}

void ObjectFader::FadeOut(float duration) {
  Fade(0, 1, duration);
}

void ObjectFader::Fade(float spriteAlpha, float skeletonStartAlpha, float duration) {
  if (!enableFade || isFaded) return;
  isFaded = true;
  for (const auto& ref : spriteRenderers) {
    engine::SpriteRenderer* renderer = ref.get();
    if (!renderer) continue;
    // Sprites start from whatever alpha they have now, so one already at 1 shows no change on
    // FadeIn. Only alpha is written; the tint stays.
    engine::tween::Fade([renderer] { return renderer->color.a; },
                        [renderer](float a) { renderer->color.a = a; }, spriteAlpha, duration)
        .SetTarget(*renderer);
  }
  // Skeletons end white at the far end, whatever their tint was.
  const engine::Color end{1, 1, 1, spriteAlpha};
  for (const auto& ref : skeletonAnimations) {
    engine::SkeletonAnimation* animation = ref.get();
    if (!animation) continue;
    engine::Skeleton& skeleton = animation->GetSkeleton();
    engine::Color start = skeleton.GetColor();
    // Unlike sprites, skeletons are first forced to the opposite alpha: FadeIn sets 0 and runs to
    // 1, FadeOut sets 1 and runs to 0.
    start.a = skeletonStartAlpha;
    skeleton.SetColor(start);
    engine::tween::To([animation] { return animation->GetSkeleton().GetColor(); },
                      [animation](engine::Color c) { animation->GetSkeleton().SetColor(c); }, end,
                      duration)
        .SetTarget(*animation);
  }
}
