#pragma once
#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace curbside {

// Runs numbered tasks in worker processes forked from this one, so every worker starts from
// the state this process is in (the game booted once) and pays nothing more for it. A worker
// takes the next task whenever it finishes one, and sends back lines of text as it goes. A
// worker that dies or stops answering is reported with its task and replaced; the run goes on.
class WorkerPool {
 public:
  // Runs in the worker: task number, and `send` for each line to the parent (no newline in it).
  using Task = std::function<void(std::int64_t task, const std::function<void(const std::string&)>& send)>;

  struct Event {
    enum class Kind { Line, Done, Lost } kind = Kind::Line;
    std::int64_t task = 0;
    std::string text;  // the line; for Lost, why ("killed by signal 11", ...)
  };

  // workers [Limit: >= 1]; stallSeconds: wall-clock seconds a task may go without sending
  // anything before its worker is killed as hung.
  WorkerPool(int workers, Task task, double stallSeconds);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs tasks 0 .. count - 1 and calls `onEvent` here, in this process, for each line, each
  // task's end and each lost task. Returns false when `stop` was set (the workers are stopped
  // at once and the tasks not done are left undone).
  bool Run(std::int64_t count, const std::function<void(const Event&)>& onEvent, const volatile std::sig_atomic_t* stop);

 private:
  struct Worker {
    pid_t pid = -1;
    int requests = -1;  // parent -> worker: task numbers
    int results = -1;   // worker -> parent: lines
    std::string buffer;
    std::int64_t task = -1;  // -1: idle
    double lastHeard = 0.0;
  };

  bool Spawn(Worker& worker);
  [[noreturn]] void ServeInChild(int requests, int results);
  bool Assign(Worker& worker, std::int64_t task);
  // Reads what the worker sent; false once its pipe has closed.
  bool Drain(Worker& worker, const std::function<void(const Event&)>& onEvent);
  void Bury(Worker& worker, const std::string& why, const std::function<void(const Event&)>& onEvent);
  void StopAll();

  int workerCount_;
  Task task_;
  double stallSeconds_;
  std::vector<Worker> workers_;
};

}  // namespace curbside
