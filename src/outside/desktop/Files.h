#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace outside {

// Appends one line and flushes it; answers false (with a reason) when it cannot.
bool AppendLine(const std::filesystem::path& file, const std::string& line, std::string& error);
// Replaces the file's content through a temporary file and a rename, so a
// crash leaves either the old or the new content.
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& content,
                         std::string& error);
bool ReadFile(const std::filesystem::path& file, std::string& content);
// "2026-12-24T13:05:00.123Z"
std::string IsoTime(std::chrono::system_clock::time_point time);
// Random lowercase hex digits from the system's entropy source.
std::string RandomHex(int digits);

}  // namespace outside
