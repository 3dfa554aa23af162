#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace levels {

// The cores to use: all of them unless FERROWICK_JOBS says otherwise.
int DefaultWorkers();

// Runs work(i, scratch) for every i below count in worker processes (forked,
// so each has a game of its own: the game's singletons allow one per process)
// and returns the results in order. scratch is an empty folder of the worker's
// own. A result is missing when its worker died.
std::vector<std::optional<std::string>> ParallelMap(
    size_t count, const std::function<std::string(size_t, const std::filesystem::path&)>& work,
    int workers = DefaultWorkers());

}  // namespace levels
