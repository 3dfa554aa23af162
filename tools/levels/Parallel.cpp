/*
 * Spreads numbered jobs over forked child processes and gathers their text results through one
 * pipe per child. A child works through its share of the indexes, writes a record after each job
 * and exits. The parent polls the read ends, appends what arrives to that worker's buffer and cuts
 * whole records out of it, filing them by index, so the order of arrival does not matter. The
 * children are waited for after the reading, because one blocked on a full pipe could not exit.
 */
#include "tools/levels/Parallel.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace levels {

namespace {

// A pipe may take just part of the data, so the rest is offered again from where the last write
// ended.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::filesystem::path MakeScratch() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "ferrowick-levels-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// Each record is "<index> <length>\n<bytes>".
void ParseRecords(std::string& buffer, std::vector<std::optional<std::string>>& results) {
  while (true) {
    size_t newline = buffer.find('\n');
    if (newline == std::string::npos) return;
    size_t index = 0, length = 0;
    if (sscanf(buffer.c_str(), "%zu %zu", &index, &length) != 2) return;
    // A record can arrive in pieces; until it is whole, the buffer stays untouched for the next
    // read. "3 5\nhel" has its newline at 3, so it needs 9 bytes and has 7.
    if (buffer.size() < newline + 1 + length) return;
    if (index < results.size()) results[index] = buffer.substr(newline + 1, length);
    buffer.erase(0, newline + 1 + length);
  }
}

}  // namespace

int DefaultWorkers() {
  if (const char* jobs = std::getenv("FERROWICK_JOBS")) {
    int n = std::atoi(jobs);
    if (n > 0) return n;
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

std::vector<std::optional<std::string>> ParallelMap(
    size_t count, const std::function<std::string(size_t, const std::filesystem::path&)>& work,
    int workers) {
  std::vector<std::optional<std::string>> results(count);
  if (count == 0) return results;
  // The early return above keeps count at 1 or more here; clamp needs its upper bound not to be
  // below its lower one.
  workers = std::clamp(workers, 1, static_cast<int>(count));
  struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string buffer;
  };
  std::vector<Worker> pool(workers);
  for (int w = 0; w < workers; ++w) {
    int fds[2];
    if (pipe(fds) != 0) break;
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      for (Worker& earlier : pool)
        if (earlier.fd >= 0) close(earlier.fd);
      std::filesystem::path scratch = MakeScratch();
      // Interleaved, so that slow and quick jobs spread over the workers.
      for (size_t i = static_cast<size_t>(w); i < count; i += static_cast<size_t>(workers)) {
        std::string result = work(i, scratch);
        std::string record =
            std::to_string(i) + " " + std::to_string(result.size()) + "\n" + result;
        if (!WriteAll(fds[1], record)) break;
      }
      std::error_code ignored;
      std::filesystem::remove_all(scratch, ignored);
      close(fds[1]);
      // Leaves without running the exit handlers and static destructors inherited from the parent.
      _exit(0);
    }
    // The parent must drop its write end: read reports end of file once no write end is open, and
    // that is how a finished or dead worker is noticed.
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      break;
    }
    pool[w].pid = pid;
    pool[w].fd = fds[0];
  }
  size_t open = 0;
  for (const Worker& worker : pool) open += worker.fd >= 0;
  char chunk[1 << 16];
  while (open > 0) {
    std::vector<pollfd> polls;
    std::vector<Worker*> owners;
    for (Worker& worker : pool)
      if (worker.fd >= 0) {
        polls.push_back({worker.fd, POLLIN, 0});
        owners.push_back(&worker);
      }
    if (poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t p = 0; p < polls.size(); ++p) {
      if (!(polls[p].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& worker = *owners[p];
      ssize_t n = read(worker.fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        worker.buffer.append(chunk, static_cast<size_t>(n));
        ParseRecords(worker.buffer, results);
      } else {
        close(worker.fd);
        worker.fd = -1;
        --open;
      }
    }
  }
  for (const Worker& worker : pool)
    if (worker.pid > 0) waitpid(worker.pid, nullptr, 0);
  return results;
}

}  // namespace levels
