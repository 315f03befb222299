/*
 * Runs numbered tasks in forked children, each tied to the parent by two pipes: raw 64-bit task
 * numbers go out, and newline-ended text records come back. Run is the parent's loop: it fills
 * free slots, hands out tasks and polls the result pipes. Drain turns the bytes into events, and
 * Bury reaps a worker that closed its pipe or fell silent. A slot's state lies in two fields: pid
 * -1 means no process, task -1 means idle.
 */
#include "designer/WorkerPool.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace curbside {

namespace {

// The first byte of a record gives its kind and a newline ends it. A newline inside a sent line
// would split it, and the rest would be read as a record of its own.
constexpr char kDone = 'D';
constexpr char kLine = 'L';

// A steady clock, so setting the system time cannot make a worker look stalled.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A pipe may take only part of the data or a signal may interrupt the call, so this repeats until
// all is written or a real error comes.
bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// End of file also gives false, which is how a worker learns that the parent has closed its
// request pipe.
bool ReadAll(int fd, void* data, std::size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string DescribeExit(int status) {
  if (WIFSIGNALED(status)) return fmt::format("killed by signal {}", WTERMSIG(status));
  if (WIFEXITED(status)) return fmt::format("exited with status {}", WEXITSTATUS(status));
  return "stopped";
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  // Marked closed so that a second call does nothing; the number may by then belong to another
  // descriptor.
  fd = -1;
}

}  // namespace

WorkerPool::WorkerPool(int workers, Task task, double stallSeconds)
    : workerCount_(workers < 1 ? 1 : workers), task_(std::move(task)), stallSeconds_(stallSeconds) {}

WorkerPool::~WorkerPool() { StopAll(); }

bool WorkerPool::Spawn(Worker& worker) {
  int requests[2];
  int results[2];
  if (::pipe2(requests, O_CLOEXEC) != 0) return false;
  if (::pipe2(results, O_CLOEXEC) != 0) {
    ::close(requests[0]);
    ::close(requests[1]);
    return false;
  }
  // Whatever this process has buffered must not be written twice.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    for (int fd : {requests[0], requests[1], results[0], results[1]}) ::close(fd);
    return false;
  }
  if (pid == 0) {
    ::close(requests[1]);
    ::close(results[0]);
    // The fork copied the parent's ends of the other workers' pipes. If this child kept a request
    // end open, that worker would not see end of file when the parent closes its own.
    for (Worker& other : workers_) {
      CloseFd(other.requests);
      CloseFd(other.results);
    }
    ServeInChild(requests[0], results[1]);
  }
  ::close(requests[0]);
  ::close(results[1]);
  // Starts from a blank record, so half a line left by a dead predecessor is not joined to the new
  // process's output.
  worker = Worker{};
  worker.pid = pid;
  worker.requests = requests[1];
  worker.results = results[0];
  return true;
}

void WorkerPool::ServeInChild(int requests, int results) {
  // Ctrl-C is for the parent, which stops the workers itself and reports what was measured.
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGPIPE, SIG_DFL);
  std::int64_t task = 0;
  const auto send = [results](const std::string& line) {
    std::string framed;
    framed.reserve(line.size() + 2);
    framed += kLine;
    framed += line;
    framed += '\n';
    if (!WriteAll(results, framed.data(), framed.size())) ::_exit(1);
  };
  while (ReadAll(requests, &task, sizeof task)) {
    task_(task, send);
    // Sent after the task's lines on the same pipe, so the parent sees all of them before the end
    // mark.
    const char done[] = {kDone, '\n'};
    if (!WriteAll(results, done, sizeof done)) break;
  }
  // No destructors, no exit handlers: the parent's objects are not this process's to tear down.
  ::_exit(0);
}

bool WorkerPool::Assign(Worker& worker, std::int64_t task) {
  worker.task = task;
  // The stall clock restarts here, so time spent idle does not count against the new task.
  worker.lastHeard = SteadySeconds();
  return WriteAll(worker.requests, &task, sizeof task);
}

// Makes one read per call and leaves the rest for the next poll. An unfinished record stays in the
// buffer: "Lab\nLc" reports "ab" and keeps "Lc", and a later "d\nD\n" then reports "cd" and the
// task's end.
bool WorkerPool::Drain(Worker& worker, const std::function<void(const Event&)>& onEvent) {
  char chunk[65536];
  const ssize_t n = ::read(worker.results, chunk, sizeof chunk);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  // Zero means every write end is closed, which can happen only because Spawn closed the parent's
  // copy.
  if (n <= 0) return false;
  worker.lastHeard = SteadySeconds();
  worker.buffer.append(chunk, static_cast<std::size_t>(n));
  std::size_t start = 0;
  for (std::size_t end; (end = worker.buffer.find('\n', start)) != std::string::npos; start = end + 1) {
    const char kind = worker.buffer[start];
    if (kind == kDone) {
      const std::int64_t task = worker.task;
      // Idle from here on: if the worker dies now, Bury reports no lost task.
      worker.task = -1;
      onEvent({Event::Kind::Done, task, {}});
    } else if (kind == kLine) {
      onEvent({Event::Kind::Line, worker.task, worker.buffer.substr(start + 1, end - start - 1)});
    }
  }
  worker.buffer.erase(0, start);
  return true;
}

// Waits for the process to end, so a hung worker has to be killed first. A given reason wins over
// the exit status, and a Lost event goes out only if a task was in hand. The slot is then free for
// Spawn.
void WorkerPool::Bury(Worker& worker, const std::string& why, const std::function<void(const Event&)>& onEvent) {
  CloseFd(worker.requests);
  CloseFd(worker.results);
  int status = 0;
  std::string reason = why;
  if (worker.pid > 0 && ::waitpid(worker.pid, &status, 0) == worker.pid && reason.empty())
    reason = DescribeExit(status);
  worker.pid = -1;
  if (worker.task >= 0) onEvent({Event::Kind::Lost, worker.task, reason});
  worker.task = -1;
}

bool WorkerPool::Run(std::int64_t count, const std::function<void(const Event&)>& onEvent,
                     const volatile std::sig_atomic_t* stop) {
  std::int64_t next = 0;
  std::int64_t finished = 0;
  const auto counting = [&](const Event& e) {
    // Lost tasks count as finished too; otherwise the loop would wait forever for a task that
    // killed its worker.
    if (e.kind != Event::Kind::Line) ++finished;
    onEvent(e);
  };
  // No more workers than tasks: 8 workers and 3 tasks start 3. With a count of 0 the loop is
  // skipped and the result is true.
  const int wanted = static_cast<int>(std::min<std::int64_t>(workerCount_, count));
  workers_.assign(static_cast<std::size_t>(wanted), Worker{});
  while (finished < count) {
    if (stop && *stop) {
      StopAll();
      return false;
    }
    // Idle workers take the next tasks; dead ones are replaced while tasks remain.
    for (Worker& w : workers_) {
      if (w.pid < 0 && next < count && !Spawn(w)) continue;
      if (w.pid > 0 && w.task < 0 && next < count) {
        if (Assign(w, next)) {
          ++next;
        } else {
          Bury(w, "", counting);
        }
      }
    }
    std::vector<pollfd> fds;
    // These pointers stay valid because the worker list is not resized while the loop runs.
    std::vector<Worker*> polled;
    for (Worker& w : workers_)
      if (w.pid > 0) {
        fds.push_back({w.results, POLLIN, 0});
        polled.push_back(&w);
      }
    if (fds.empty()) break;  // cannot start a worker at all
    // The 200 ms limit lets the stop flag and the stall check be looked at even when no worker
    // sends anything.
    const int ready = ::poll(fds.data(), fds.size(), 200);
    if (ready < 0 && errno != EINTR) break;
    const double now = SteadySeconds();
    for (std::size_t i = 0; i < fds.size(); ++i) {
      Worker& w = *polled[i];
      // A dead worker's pipe can still hold output. Drain hands that over first, and the worker is
      // buried only once a read finds nothing left.
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
        if (!Drain(w, counting)) Bury(w, "", counting);
      } else if (w.task >= 0 && now - w.lastHeard > stallSeconds_) {
        ::kill(w.pid, SIGKILL);
        Bury(w, fmt::format("no answer for {:.0f} seconds; stopped", stallSeconds_), counting);
      }
    }
  }
  StopAll();
  // False as well when the loop broke off early because no worker could be started or poll failed.
  return finished >= count;
}

// Reaps every child so none is left as a zombie, and sends no Lost events. The list ends up empty,
// so the destructor's call after a finished Run does nothing.
void WorkerPool::StopAll() {
  for (Worker& w : workers_) {
    CloseFd(w.requests);
    CloseFd(w.results);
    if (w.pid > 0) {
      ::kill(w.pid, SIGTERM);
      ::waitpid(w.pid, nullptr, 0);
    }
    w.pid = -1;
  }
  workers_.clear();
}

}  // namespace curbside
