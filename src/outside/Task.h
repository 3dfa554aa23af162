#pragma once

#include <functional>
#include <string>
#include <vector>

namespace outside {

// Error codes of push messaging failures.
enum class MessagingError { None, Unknown, InvalidTopic, PermissionDenied, Unavailable };
const char* MessagingErrorName(MessagingError error);

// One failure carried by a finished task.
struct TaskError {
  std::string message;
  bool fromSuite = false;  // raised by the analytics suite (push messaging among it)
  MessagingError code = MessagingError::None;
};

enum class TaskStatus { Running, Completed, Canceled, Faulted };

// How an asynchronous operation of a service ended.
struct TaskResult {
  TaskStatus status = TaskStatus::Completed;
  std::vector<TaskError> errors;  // flattened; set when faulted

  bool IsCanceled() const { return status == TaskStatus::Canceled; }
  bool IsFaulted() const { return status == TaskStatus::Faulted; }
  bool IsCompleted() const { return status == TaskStatus::Completed; }

  static TaskResult Completed() { return {}; }
  static TaskResult Canceled() { return {TaskStatus::Canceled, {}}; }
  static TaskResult Faulted(TaskError error) { return {TaskStatus::Faulted, {std::move(error)}}; }
};

// Services call these from threads of their own.
using TaskCallback = std::function<void(const TaskResult&)>;

}  // namespace outside
