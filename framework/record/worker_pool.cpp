// The writers' worker threads.
#include "framework/record/worker_pool_internal.h"

#include <algorithm>

// Runs jobs on a fixed set of threads from one bounded queue: Run blocks while it is full, Work
// takes the oldest job, and Stop joins the threads once the queue is drained. The suggested thread
// count leaves a core free: 4 cores give 3, an unknown count (0) gives 1.
unsigned WorkerPool::ThreadsBeside() {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 1u, 4u);
}

WorkerPool::WorkerPool(unsigned threads, std::size_t most_waiting) : most_waiting_(most_waiting) {
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

void WorkerPool::Run(std::function<void()> job) {
  std::unique_lock<std::mutex> lock(mutex_);
  room_.wait(lock, [this] { return queue_.size() < most_waiting_; });
  queue_.push_back(std::move(job));
  work_.notify_one();
}

void WorkerPool::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

void WorkerPool::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      work_.wait(lock, [this] { return !queue_.empty() || stopping_; });
      // Empty here means stopping: queued jobs still run first.
      if (queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      room_.notify_one();
    }
    // Outside the lock, so jobs can overlap.
    job();
  }
}
