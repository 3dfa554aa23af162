/*
 * Turns a file or a text into a JSON document and reports failures as JsonFileError. ParseJson
 * scans the brackets before it builds anything, so nesting that is too deep is refused early, then
 * parses through a handler that remembers where a number failed. ReadJsonFile chains ReadTextFile
 * and ParseJson.
 */
#include "engine/resources/JsonFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace engine {

namespace {

using Json = nlohmann::json;

std::string LineAndColumn(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < offset; ++i)
    if (text[i] == '\n') ++line, lineStart = i + 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// The offset of the first bracket that goes deeper than the limit, if any.
std::optional<size_t> TooDeep(std::string_view text) {
  int depth = 0;
  // Brackets inside strings do not nest, and the character after a backslash is passed over, so an
  // escaped quote does not end the string.
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The 256th open level still passes; the 257th bracket is the one reported.
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      // Kinds of bracket are not matched here; a text that mixes them up is left for the parser to
      // reject.
      --depth;
    }
  }
  return std::nullopt;
}

// The parser tells a handler where a number overflowed, but not the exception.
struct PlacedDomParser : nlohmann::detail::json_sax_dom_parser<Json> {
  using json_sax_dom_parser::json_sax_dom_parser;
  size_t failedAt = 0;
  template <class Exception>
  bool parse_error(size_t position, const std::string& token, const Exception& error) {
    // The position lies just after the token, so its length is taken off: in [1, 1e999] position 9
    // less 5 gives offset 4. Stored before the base call, which throws.
    failedAt = position >= token.size() ? position - token.size() : 0;
    return json_sax_dom_parser::parse_error(position, token, error);
  }
};

// nlohmann's text without its exception id.
std::string WithoutId(const std::exception& error) {
  std::string text = error.what();
  if (auto end = text.find("] "); text.starts_with("[json.exception.") && end != std::string::npos)
    text = text.substr(end + 2);
  return text;
}

}  // namespace

Json ParseJson(std::string_view text) {
  if (auto at = TooDeep(text))
    throw JsonFileError(JsonFileError::Kind::Malformed,
                        "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at " +
                            LineAndColumn(text, *at));
  Json result;
  PlacedDomParser handler(result);
  // parse_error derives from Json::exception, so its handler has to come first.
  try {
    Json::sax_parse(text.begin(), text.end(), &handler);
  } catch (const Json::parse_error& error) {
    throw JsonFileError(JsonFileError::Kind::Malformed,
                        WithoutId(error));  // names its line and column
  } catch (const Json::exception& error) {
    // A number beyond double range.
    throw JsonFileError(JsonFileError::Kind::Malformed,
                        WithoutId(error) + " at " + LineAndColumn(text, handler.failedAt));
  }
  return result;
}

std::string ReadTextFile(const std::filesystem::path& file) {
  // Binary mode keeps line endings as they are, so offsets in the text match bytes in the file.
  std::ifstream in(file, std::ios::binary);
  if (!in)
    throw JsonFileError(JsonFileError::Kind::Unreadable,
                        std::string("cannot be opened: ") + std::strerror(errno));
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw JsonFileError(JsonFileError::Kind::Unreadable, "cannot be read");
  return text;
}

Json ReadJsonFile(const std::filesystem::path& file) { return ParseJson(ReadTextFile(file)); }

}  // namespace engine
