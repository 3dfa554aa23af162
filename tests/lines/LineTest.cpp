/*
 * Builds lines from the real template in a bare engine and checks their node chain, the way they
 * sag and how long they last. Make() loads the template, lays the line between two points and runs
 * one frame, and the tests then move nodes or step time. Sag is measured against the rest
 * positions recorded in that frame, so a node has to be moved after Make() returns.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Template.h"
#include "lines/Line.h"
#include "lines/LineNode.h"
#include "support/TestEngine.h"

namespace {

using engine::Vector2;

// A line from the real templates, outside any level.
struct LineTest : ::testing::Test {
  test::TestEngine engine;

  Line& Make(Vector2 a, Vector2 b) {
    auto source = engine->GetResources().Load<engine::Template>("Line/Line");
    EXPECT_TRUE(source);
    Line* line = engine::Instantiate<Line>(*source);
    line->InitLine(a, b);
    engine->Frame();  // the nodes' first frame records their rest positions
    return *line;
  }
  static Vector2 At(const LineNode& node) { return node.GetTransform().Position().XY(); }
};

// The chain runs from the right end to the left one, where the stroke's
// preview ended: the whole spacings that fit, stretched evenly.
TEST_F(LineTest, NodesSpanTheStrokeFromTheRightEnd) {
  struct Case {
    Vector2 a, b;
    int nodes;
  };
  // The template spaces its nodes 0.25 apart.
  for (Case c : {Case{{-1.75f, 0}, {1.75f, 0}, 15}, Case{{1.75f, 0}, {-1.75f, 0}, 15},  // either way
                 Case{{0, 2}, {1.2f, 2}, 5}, Case{{0, 0}, {0.6f, 0.8f}, 5}}) {
    Line& line = Make(c.a, c.b);
    ASSERT_EQ(line.segmentLength, c.nodes);
    ASSERT_EQ(line.lineNodes.size(), size_t(c.nodes));
    // The end with the larger x becomes the start, whichever way the stroke was drawn.
    EXPECT_EQ(line.startPos, (c.a.x > c.b.x ? c.a : c.b));
    EXPECT_NEAR(At(*line.lineNodes.front()).x, line.startPos.x, 1e-4f);
    EXPECT_NEAR(At(*line.lineNodes.back()).x, line.endPos.x, 1e-4f);
    EXPECT_NEAR(At(*line.lineNodes.back()).y, line.endPos.y, 1e-4f);
    EXPECT_TRUE(line.lineNodes.front()->fixedPoint);
    EXPECT_TRUE(line.lineNodes.back()->fixedPoint);
    EXPECT_FALSE(line.lineNodes[1]->rigidbody2d->IsKinematic());
    EXPECT_EQ(line.lineRenderer->PositionCount(), c.nodes);
  }
}

TEST_F(LineTest, NormalPointsDownUntilTheMiddleSags) {
  engine->GetTime().SetTimeScale(0);  // nothing moves but the test
  Line& line = Make({-1.75f, 0}, {1.75f, 0});
  EXPECT_EQ(line.GetMaxDeformDist(), 0);
  // With no sag anywhere, the first node is reported.
  EXPECT_EQ(line.GetMaxDeformTransform(), At(*line.lineNodes[0]));
  Vector2 rest = line.GetNormalVector();
  EXPECT_NEAR(rest.x, 0, 1e-5f);
  EXPECT_NEAR(rest.y, -1, 1e-5f);

  // With 15 nodes this is index 7, which has seven nodes on either side.
  LineNode& middle = *line.lineNodes[line.lineNodes.size() / 2];
  middle.GetTransform().SetPosition(At(middle) + Vector2{0, -0.6f});
  EXPECT_NEAR(line.GetMaxDeformDist(), 0.6f, 1e-4f);
  EXPECT_EQ(line.GetMaxDeformTransform(), At(middle));
  EXPECT_NEAR(line.GetNormalVector().y, 1, 1e-5f);
}

// Ten frozen seconds do not age the line. Once time runs, it is still there at 4.8 s and gone by
// 5.1 s.
TEST_F(LineTest, FadesOutOnlyWhileGameTimeRuns) {
  engine->GetTime().SetTimeScale(0);
  Line& line = Make({-1, 0}, {1, 0});
  engine->RunSeconds(10);
  EXPECT_TRUE(line.Owner().ActiveSelf());
  engine->GetTime().SetTimeScale(1);
  engine->RunSeconds(4.8);
  EXPECT_TRUE(line.Owner().ActiveSelf());
  engine->RunSeconds(0.3);
  EXPECT_FALSE(line.Owner().ActiveSelf());
}

TEST_F(LineTest, SpringyNodesSagUnderWeightAndSpringBack) {
  Line& line = Make({-1.75f, 0}, {1.75f, 0});
  LineNode& middle = *line.lineNodes[line.lineNodes.size() / 2];
  middle.rigidbody2d->SetVelocity({0, -6});
  engine->RunSeconds(0.1);
  EXPECT_GT(line.GetMaxDeformDist(), 0.1f);
  // The whole test takes 3.1 s of game time, so the line has not yet faded out when it is
  // measured.
  engine->RunSeconds(3);
  EXPECT_LT(line.GetMaxDeformDist(), 0.05f);
  EXPECT_NEAR(At(*line.lineNodes.front()).y, 0, 1e-5f);  // the ends stay fixed
}

}  // namespace
