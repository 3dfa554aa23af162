// Template files: any text either reads as an object tree, which copies with its
// assets, or gives one error, with nested templates resolved among the game's own assets.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TemplateReader.h"

namespace {

struct Setup {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("fuzz_template_" + std::to_string(getpid()));
  std::unique_ptr<engine::Engine> engine;
  int errors = 0;

  Setup() {
    std::filesystem::create_directories(folder / "data");
    engine::EngineOptions options;
    options.settings = engine::AppSettings::ForDataDir(folder / "data");
    options.echoLog = false;
    engine = std::make_unique<engine::Engine>(options);
    engine->GetLog().AddListener([this](const engine::LogLine& line) {
      if (line.level == engine::LogLevel::Error) ++errors;
    });
  }
  ~Setup() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  std::filesystem::path file = setup.folder / "Fuzz.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  setup.errors = 0;
  engine::TemplateReader reader(setup.engine->GetResources());
  std::shared_ptr<engine::Template> parsed = reader.Read(file, "Fuzz");
  if (!parsed && setup.errors == 0) __builtin_trap();  // a refusal always says why
  if (parsed) parsed->Copy();                          // its assets back in every field
  setup.engine->GetResources().UnloadUnusedAssets();
  return 0;
}
