/*
 * Feeds coloured or textured squares to a UiBatcher in order and reads back from the flushed
 * DrawList which batches came out and in what order the squares are drawn. Each case pairs a
 * layout with the expected textures and left edges. Together they show that squares sharing a
 * texture are joined unless that would change what covers what.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/UiBatcher.h"

namespace {

using engine::Vector2;

struct Square {
  char texture;  // 'a', 'b' or '-' for plain colour
  float x, y;    // bottom-left corner of a 10x10 square
};

// The batches' textures, and the squares' corners in drawn order, for squares given in order.
std::pair<std::string, std::vector<float>> Batch(const std::vector<Square>& squares) {
  // Only the addresses matter, to tell the batches apart; being static, the textures serve every
  // call.
  static engine::Texture a(engine::Image(1, 1)), b(engine::Image(1, 1));
  engine::UiBatcher batcher;
  for (const Square& s : squares) {
    engine::UiMesh mesh;
    const Vector2 corners[4] = {{s.x, s.y}, {s.x + 10, s.y}, {s.x + 10, s.y + 10}, {s.x, s.y + 10}};
    mesh.AddQuad(corners, {1, 1, 1, 1}, {0, 1}, {1, 0});
    batcher.Add(s.texture == 'a' ? &a : s.texture == 'b' ? &b : nullptr, mesh);
  }
  engine::DrawList list;
  batcher.Flush(list);
  std::pair<std::string, std::vector<float>> drawn;
  for (const auto& batch : list.Batches())
    drawn.first += batch.texture == &a ? 'a' : batch.texture == &b ? 'b' : '-';
  // A square adds four vertices, and the first is its bottom-left corner, so every fourth x is a
  // left edge.
  for (size_t i = 0; i < list.Vertices().size(); i += 4)
    drawn.second.push_back(list.Vertices()[i].x);
  return drawn;
}

TEST(UiBatcher, JoinsATextureAcrossOthersOnlyWhereNothingBetweenOverlaps) {
  struct Case {
    const char* what;
    std::vector<Square> squares;
    std::string batches;
    std::vector<float> xs;  // left edges in drawn order
  } cases[] = {
      {"cells side by side",
       {{'a', 0, 0}, {'b', 0, 0}, {'a', 20, 0}, {'b', 20, 0}},
       "ab",
       {0, 20, 0, 20}},
      {"a label over its own cell only",
       {{'a', 0, 0}, {'b', 2, 2}, {'a', 40, 0}, {'-', 60, 0}, {'b', 42, 2}},
       "a-b",
       {0, 40, 60, 2, 42}},
      {"a picture over another texture stays above it",
       {{'a', 0, 0}, {'b', 5, 5}, {'a', 8, 8}},
       "aba",
       {0, 5, 8}},
      {"touching edges do not overlap",
       {{'a', 0, 0}, {'b', 10, 0}, {'a', 20, 0}},
       "ab",
       {0, 20, 10}},
      {"one texture overlapping itself keeps its order",
       {{'a', 0, 0}, {'a', 5, 0}, {'b', 30, 0}, {'a', 2, 0}},
       "ab",
       {0, 5, 2, 30}},
  };
  for (const Case& c : cases) {
    auto [batches, xs] = Batch(c.squares);
    // The texture string alone would not show a square drawn out of turn, so the edges are
    // compared too. In "aba" the last square covers 8 to 18 and the b square 5 to 15; joining the
    // first batch would put it beneath b.
    EXPECT_EQ(batches, c.batches) << c.what;
    EXPECT_EQ(xs, c.xs) << c.what;
  }
}

}  // namespace
