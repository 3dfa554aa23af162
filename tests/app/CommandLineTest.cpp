/*
 * Tests the command line at two levels: the built executable, judged by its exit status, output
 * and files, and the parser called directly, where the parsed values can be examined. Across these
 * tests, status 2 marks a refused command or a missing key, while 1 marks an accepted run that
 * failed. Tests that store anything use a temporary data folder, so the separate processes of one
 * test share their progress with each other and with no other test. The last tests feed the parser
 * random words and check how Excerpt() makes text printable.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>
#include <string>

#include "TestPaths.h"
#include "app/AppOptions.h"
#include "app/Excerpt.h"
#include "engine/render/Image.h"
#include "support/TestEngine.h"

namespace {

// status stays -1 when the program could not be started or did not exit normally.
struct ProcessResult {
  int status;
  std::string out;
};

// Runs the real executable with arguments and collects its standard output.
ProcessResult Ferrowick(const std::string& args) {
  // The arguments go to the shell unquoted, so spaces split them into words. Error output is
  // dropped and cannot mix with out.
  std::string command = std::string(FERROWICK_BINARY) + " " + args + " 2>/dev/null";
  ProcessResult run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  // Read in blocks by byte count, so long output and null bytes arrive whole.
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(CommandLine, HeadlessFirstRunLeavesTheFirstOpenProgress) {
  test::TempDir dir;
  std::string data = " --data-dir " + dir.Path().string();
  ASSERT_EQ(Ferrowick("--headless --frames 5" + data).status, 0);

  ProcessResult all = Ferrowick("prefs" + data);
  EXPECT_EQ(all.status, 0);
  // The equals sign and the line break pin the whole entry: "=2" alone would also match a value
  // such as 20.
  EXPECT_NE(all.out.find("LevelStatusKey0=2\n"), std::string::npos);
  EXPECT_NE(all.out.find("LevelStatusKey199=1\n"), std::string::npos);
  EXPECT_NE(all.out.find("FirstOpenKey=0\n"), std::string::npos);
  // Sorted by key, one a line.
  EXPECT_LT(all.out.find("FirstOpenKey="), all.out.find("LevelStatusKey0="));
  // The closing equals sign keeps LevelStatusKey1 from matching LevelStatusKey10.
  EXPECT_LT(all.out.find("LevelStatusKey0="), all.out.find("LevelStatusKey1="));
}

TEST(CommandLine, HeadlessScreenshotWritesTheLastFrame) {
  test::TempDir dir;
  std::filesystem::path shot = dir.Path() / "shot.png";
  std::string args = "--headless --frames 3 --size 90x160 --screenshot " + shot.string() +
                     " --data-dir " + dir.Path().string();
  ASSERT_EQ(Ferrowick(args).status, 0);
  std::string error;
  engine::Image image = engine::Image::LoadPng(shot, error);
  // An empty image is how a failed load shows; error then tells why.
  ASSERT_FALSE(image.Empty()) << error;
  EXPECT_EQ(image.Width(), 90);
  EXPECT_EQ(image.Height(), 160);
  EXPECT_EQ(image.At(0, 0).a, 255);  // written without alpha

  // The folder for the picture does not exist. The options themselves are valid, so the run ends
  // with 1 and not 2.
  EXPECT_EQ(
      Ferrowick("--headless --frames 1 --screenshot " + (dir.Path() / "no/such/dir.png").string() +
                " --data-dir " + dir.Path().string())
          .status,
      1);
}

TEST(CommandLine, PrefsGetAndSetEachType) {
  test::TempDir dir;
  std::string data = " --data-dir " + dir.Path().string();
  // Each command is a process of its own, so a value read back must have been stored on disk.
  // Without a type flag the value is taken as an integer, which is why "twelve" is refused below.
  EXPECT_EQ(Ferrowick("prefs set CurrentLevelKey 12" + data).status, 0);
  EXPECT_EQ(Ferrowick("prefs set Volume 0.5 --float" + data).status, 0);
  EXPECT_EQ(Ferrowick("prefs set Name Ada --string" + data).status, 0);
  EXPECT_EQ(Ferrowick("prefs get CurrentLevelKey" + data).out, "12\n");
  EXPECT_EQ(Ferrowick("prefs get Volume" + data).out, "0.5\n");
  EXPECT_EQ(Ferrowick("prefs get Name" + data).out, "Ada\n");
  // Listed by key and not in the order written: Volume was set before Name but comes after it.
  EXPECT_EQ(Ferrowick("prefs" + data).out, "CurrentLevelKey=12\nName=Ada\nVolume=0.5\n");

  EXPECT_EQ(Ferrowick("prefs get Missing" + data).status, 2);
  EXPECT_EQ(Ferrowick("prefs set CurrentLevelKey twelve" + data).status, 2);
  EXPECT_EQ(Ferrowick("prefs get CurrentLevelKey" + data).out,
            "12\n");  // the bad write changed nothing
}

TEST(CommandLine, ClicksAreReadInScreenshotPixelsAtTheirFrames) {
  std::string error;
  // Each click reads x,y@frame, so "65,895@60" is x 65, y 895 at frame 60. The option may be
  // repeated and the order is kept.
  auto options =
      app::ParseAppOptions({"--headless", "--click", "65,895@60", "--click", "0,0@0"}, error);
  ASSERT_TRUE(options) << error;
  ASSERT_EQ(options->clicks.size(), 2u);
  EXPECT_EQ(options->clicks[0].x, 65);
  EXPECT_EQ(options->clicks[0].y, 895);
  EXPECT_EQ(options->clicks[0].frame, 60);
  EXPECT_EQ(options->clicks[1].frame, 0);
}

TEST(CommandLine, AutoplayNudgeTakesFourOffsetsAndMeansAutoplay) {
  std::string error;
  // --autoplay is not given, yet the option must turn it on. The last offset shows that exponents
  // are accepted: -1e-2 is -0.01.
  auto options = app::ParseAppOptions(
      {"--headless", "--level", "1", "--autoplay-nudge", "0.1,-0.05,0,-1e-2"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->autoplay);
  EXPECT_FLOAT_EQ(options->autoplayNudge[0], 0.1f);
  EXPECT_FLOAT_EQ(options->autoplayNudge[1], -0.05f);
  EXPECT_FLOAT_EQ(options->autoplayNudge[3], -0.01f);
  // In turn: too few values, too many, an empty one, a word, a number out of range, and one that
  // is not finite.
  for (const char* bad :
       {"0.1,0,0", "0.1,0,0,0,0", "0.1,,0,0", "a,0,0,0", "0,0,0,1000", "nan,0,0,0"})
    EXPECT_FALSE(
        app::ParseAppOptions({"--headless", "--level", "1", "--autoplay-nudge", bad}, error))
        << bad;
}

TEST(CommandLine, BadOptionsAreRefused) {
  // Some of these are malformed values, others sound options in a wrong combination, such as
  // --screenshot or --click without --headless, or --autoplay without --level. In "--data-dir
  // --headless" the second word must not be swallowed as the folder's name.
  for (const char* args :
       {"--frames", "--frames x", "--nonsense", "--data-dir", "--size 0x10", "--size 10",
        "--screenshot shot.png", "--click 1,2@3", "--headless --click 1,2",
        "--headless --click 1@2", "--headless --click x,2@3", "--headless --click 1,2@-3",
        "--headless --click 1,2@9223372036854775807", "--data-dir --headless --frames 1",
        "--headless --autoplay", "--headless --replay replay.txt", "--events --frames 3"})
    EXPECT_EQ(Ferrowick(args).status, 2) << args;
  EXPECT_EQ(Ferrowick("--version").status, 0);
  EXPECT_NE(Ferrowick("--help").out.find("--headless"), std::string::npos);
}

// Words from real command lines, broken ones and hostile bytes, shuffled into
// many command lines: each is taken or refused with a short message safe to print.
TEST(CommandLine, AnyWordsAreTakenOrRefusedSafely) {
  // The word with a null byte needs its length of 3 spelled out, or the string would end after the
  // "a". The terminal control sequence and the 5000 letters are there to test the escaping and
  // shortening of error messages.
  const std::vector<std::string> words = {"--headless",
                                          "--frames",
                                          "--data-dir",
                                          "--screenshot",
                                          "--size",
                                          "--click",
                                          "--audio-out",
                                          "--level",
                                          "--replay",
                                          "--autoplay",
                                          "--events",
                                          "--help",
                                          "--version",
                                          "prefs",
                                          "get",
                                          "set",
                                          "-h",
                                          "--",
                                          "-",
                                          "",
                                          "0",
                                          "1",
                                          "200",
                                          "201",
                                          "-1",
                                          "1e9",
                                          "9223372036854775807",
                                          "99999999999999999999",
                                          "10x10",
                                          "0x0",
                                          "8193x2",
                                          "1,2@3",
                                          "1,2@",
                                          ",@",
                                          "@1,2",
                                          "x",
                                          "\x1b[2J\x1b]0;pwned\x07",
                                          std::string(5000, 'A'),
                                          std::string("a\0b", 3),
                                          "\xff\xfe",
                                          "\"quoted\\",
                                          "/tmp",
                                          "./--x"};
  // The fixed seed gives the same 3000 command lines on each run, so a failure can be repeated.
  std::mt19937 random(9);
  for (int run = 0; run < 3000; ++run) {
    // Between 0 and 6 words, so the empty command line is covered too.
    std::vector<std::string> args(random() % 7);
    for (std::string& arg : args) {
      arg = words[random() % words.size()];
      // About one word in four gets a random byte written over one of its own. Empty words are
      // skipped, as a remainder by size zero is undefined.
      if (random() % 4 == 0 && !arg.empty()) arg[random() % arg.size()] = char(random() % 256);
    }
    std::string error;
    auto options = app::ParseAppOptions(args, error);
    std::string line;
    // Built before the outcome is examined, so Excerpt() meets each word, including those of
    // accepted command lines.
    for (const std::string& arg : args) line += app::Excerpt(arg) + " ";
    if (options) continue;
    ASSERT_FALSE(error.empty()) << line;
    // Holds even when the refused word is the one of 5000 letters, so the message has to cut it.
    EXPECT_LT(error.size(), 300u) << line;
    // Printable ASCII only, which also rules out line breaks. As unsigned char, bytes from 0x80 up
    // compare as large values instead of negative ones.
    for (unsigned char c : error) ASSERT_TRUE(c >= 0x20 && c < 0x7f) << line << "-> " << error;
  }
}

TEST(CommandLine, ExcerptsAreShortAndEscaped) {
  EXPECT_EQ(app::Excerpt("plain words"), "plain words");
  // The escape byte and the line break become hex codes, while the quote and the backslash get a
  // backslash in front. The last character is two bytes in UTF-8 and each is escaped by itself.
  EXPECT_EQ(app::Excerpt("\x1b[2J\"\\\n\xc3\xa9"), "\\x1b[2J\\\"\\\\\\x0a\\xc3\\xa9");
  // The limit counts the text kept, not the dots: 5 letters and "..." make 8 characters.
  EXPECT_EQ(app::Excerpt(std::string(1000, 'z'), 5), "zzzzz...");
}

}  // namespace
