// Sound descriptions: parsed, and rendered when short enough to keep the run fast.
#include "FuzzSupport.h"
#include "engine/audio/synth/Score.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json description = fuzz::ParseOrNull(fuzz::Text(data, size));
  try {
    engine::synth::Score score = engine::synth::ParseScore(description);
    if (score.length <= 0.25 && score.notes.size() <= 32) engine::synth::RenderScore(score, 8000);
  } catch (const engine::synth::SynthError&) {
  }
  return 0;
}
