/*
 * Provides the component and the engine setup that the template tests share. Describe links the
 * names used in template files to the probe's members, and OnCreate records what is already in
 * place when creation runs. The fixture starts an engine on the test assets and gathers its log
 * lines, which Errors then filters.
 */
#include "engine/TemplateProbe.h"
#include "TestPaths.h"

namespace test {

// Registered during static initialization, so both names are known before a template asks for
// them.
static engine::ComponentRegistration<TemplateProbe> probeRegistration("TemplateProbe");
static engine::ComponentRegistration<TemplateTail> tailRegistration("TemplateTail");

// The members that OnCreate writes are left out, so a template cannot set them.
void TemplateProbe::Describe(engine::FieldList<TemplateProbe>& f) {
  f.Field("flag", &TemplateProbe::flag)
      .Field("count", &TemplateProbe::count)
      .Field("delay", &TemplateProbe::delay)
      .Field("label", &TemplateProbe::label)
      .Field("point", &TemplateProbe::point)
      .Field("offset", &TemplateProbe::offset)
      .Field("tint", &TemplateProbe::tint)
      .Field("mood", &TemplateProbe::mood)
      .Field("layer", &TemplateProbe::layer)
      .Field("mask", &TemplateProbe::mask)
      .Field("target", &TemplateProbe::target)
      .Field("anchor", &TemplateProbe::anchor)
      .Field("partner", &TemplateProbe::partner)
      .Field("spawn", &TemplateProbe::spawn)
      .Field("targets", &TemplateProbe::targets)
      .Field("steps", &TemplateProbe::steps);
}

void TemplateProbe::OnCreate() {
  ++creates;
  // True only if the reference is already set and its object belongs to an engine.
  targetLiveAtCreate = target && target->GetEngine() != nullptr;
  countAtCreate = count;
}

TemplateFixture::TemplateFixture() {
  engine::EngineOptions options;
  options.settings = engine::AppSettings::ForDataDir(data.Path());
  // Replaces just the assets directory; the other settings stay with the temporary data directory.
  options.settings.assetsDir = FERROWICK_TESTS_DIR "/data/templates";
  options.echoLog = false;
  engine = std::make_unique<engine::Engine>(options);
  // The test assets have no layer table of their own.
  const char* names[] = {"Default", "UI", "Player", "Line", "Trap"};
  // The position is the layer number: "Player" is 2 and "Trap" is 4.
  for (int i = 0; i < 5; ++i) engine->GetLayers().SetName(i, names[i]);
  // Added after the engine is built, so lines logged during its construction are not collected.
  engine->GetLog().AddListener([this](const engine::LogLine& line) { lines.push_back(line); });
}

std::vector<std::string> TemplateFixture::Errors() const {
  std::vector<std::string> errors;
  for (const auto& line : lines)
    if (line.level == engine::LogLevel::Error) errors.push_back(line.message);
  return errors;
}

}  // namespace test
