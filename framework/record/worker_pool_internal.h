// A few threads for a writer whose frames can be encoded apart from one another: the animation
// hands each frame's job over and goes on, and waits only while the queue is full.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
 public:
  // Threads to use beside the animation's own: one core is left to it, and more than four only
  // contend with it.
  static unsigned ThreadsBeside();

  WorkerPool(unsigned threads, std::size_t most_waiting);
  ~WorkerPool() { Stop(); }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues the job, first waiting while most_waiting jobs wait.
  void Run(std::function<void()> job);
  // Runs every job queued, then ends the threads. Run must not be called after it.
  void Stop();

 private:
  void Work();

  std::size_t most_waiting_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable work_, room_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
};
