#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"
#include "engine/tween/EaseCurve.h"

namespace {

using engine::Ease;
using engine::Evaluate;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (const auto& [name, ease] : engine::EnumNames<Ease>::values) {
    SCOPED_TRACE(std::string(name));
    EXPECT_EQ(Evaluate(ease, 0), 0);
    EXPECT_EQ(Evaluate(ease, 1), 1);
    // Out of range progress is held at the ends.
    EXPECT_EQ(Evaluate(ease, -0.5f), 0);
    EXPECT_EQ(Evaluate(ease, 1.5f), 1);
  }
}

struct Point {
  Ease ease;
  float t;
  float expected;
};

TEST(Ease, ValuesAtChosenPoints) {
  const float pi = 3.14159265f;
  const Point points[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InSine, 0.5f, 1 - std::cos(pi / 4)},
      {Ease::InOutSine, 0.25f, (1 - std::cos(pi / 4)) / 2},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
      {Ease::OutBounce, 1 / 2.75f, 1},
      {Ease::InBounce, 1 - 1 / 2.75f, 0},
  };
  for (const Point& p : points) {
    SCOPED_TRACE(std::string(engine::EnumNames<Ease>::values[static_cast<int>(p.ease)].first));
    EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-5f);
  }
}

float Lowest(Ease ease) {
  float low = 1;
  for (int i = 0; i <= 100; ++i) low = std::min(low, Evaluate(ease, i / 100.0f));
  return low;
}

float Highest(Ease ease) {
  float high = 0;
  for (int i = 0; i <= 100; ++i) high = std::max(high, Evaluate(ease, i / 100.0f));
  return high;
}

TEST(Ease, BackDipsBeforeAndOvershootsAfter) {
  // In-back first goes below the start; out-back passes the end and settles.
  EXPECT_LT(Lowest(Ease::InBack), -0.05f);
  EXPECT_NEAR(Highest(Ease::InBack), 1, 1e-6f);
  EXPECT_GT(Highest(Ease::OutBack), 1.05f);
  EXPECT_NEAR(Lowest(Ease::OutBack), 0, 1e-6f);
  // A larger overshoot dips deeper.
  EXPECT_LT(Evaluate(Ease::InBack, 0.3f, {3, 0}), Evaluate(Ease::InBack, 0.3f));
}

TEST(Ease, ElasticAndBounceStayNearTheirEnds) {
  EXPECT_GT(Highest(Ease::OutElastic), 1.0f);
  EXPECT_LT(Lowest(Ease::InElastic), 0.0f);
  EXPECT_LE(Highest(Ease::OutBounce), 1.0f);
  EXPECT_GE(Lowest(Ease::OutBounce), 0.0f);
}

TEST(Ease, FlashWithItsDefaultsIsASmoothSwing) {
  for (float t : {0.1f, 0.25f, 0.5f, 0.8f})
    EXPECT_NEAR(Evaluate(Ease::Flash, t), Evaluate(Ease::InOutSine, t), 1e-5f);
}

TEST(Ease, FlashBlinksBackToTheStartBetweenFlashes) {
  // Three flashes: w(u) = (1 - cos(5 pi u)) / 2 is back at 0 at u = 0.4.
  EXPECT_NEAR(Evaluate(Ease::Flash, 0.2f, {3, 0}), 1, 1e-5f);
  EXPECT_NEAR(Evaluate(Ease::Flash, 0.4f, {3, 0}), 0, 1e-5f);
  // A period damps the later flashes: the dip at 0.4 only falls to 1 - 0.6.
  EXPECT_NEAR(Evaluate(Ease::Flash, 0.4f, {3, 1}), 0.4f, 1e-5f);
  // In flash runs the same blinks on t^2, out flash on 1 - (1 - t)^2.
  EXPECT_NEAR(Evaluate(Ease::InFlash, std::sqrt(0.4f), {3, 0}), 0, 1e-5f);
  EXPECT_NEAR(Evaluate(Ease::OutFlash, 1 - std::sqrt(0.6f), {3, 0}), 0, 1e-5f);
  EXPECT_NEAR(Evaluate(Ease::InOutFlash, 0.5f, {3, 0}), Evaluate(Ease::Flash, 0.5f, {3, 0}), 1e-5f);
}

TEST(EaseCurve, FollowsItsKeysAndIsFlatBeyondThem) {
  engine::EaseCurve curve({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}});
  EXPECT_FLOAT_EQ(curve.Evaluate(0), 0);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.2f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1), 1);
  EXPECT_FLOAT_EQ(curve.Evaluate(2), 1);
  // Flat tangents: half way between two keys is half way between their values.
  EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.6f);
  // A slope of 1 at both ends of a 0..1 segment gives a straight line.
  engine::EaseCurve straight({{0, 0, 1, 1}, {1, 1, 1, 1}});
  EXPECT_FLOAT_EQ(straight.Evaluate(0.3f), 0.3f);
  EXPECT_FLOAT_EQ(engine::EaseCurve().Evaluate(0.3f), 0.3f);
}

TEST(EaseCurve, ReadsKeysAndRejectsBrokenOnes) {
  engine::LoadContext context;
  engine::EaseCurve curve;
  engine::FieldTraits<engine::EaseCurve>::Read(nlohmann::json::parse("[[0, 0], [1, 1, 2, 0]]"),
                                               curve, context);
  ASSERT_EQ(curve.Keys().size(), 2u);
  EXPECT_FLOAT_EQ(curve.Keys()[1].inTangent, 2);

  for (const char* broken : {"[[0, 0], [0, 1]]", "[[0, 0, 1]]", "[[0]]", "{\"keys\": 1}"}) {
    SCOPED_TRACE(broken);
    EXPECT_THROW(
        engine::FieldTraits<engine::EaseCurve>::Read(nlohmann::json::parse(broken), curve, context),
        engine::FieldError);
  }
}

}  // namespace
