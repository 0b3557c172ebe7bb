// onWorker: runs pure work (building or parsing a workbook, reading or
// writing a file) on a thread of Qt's global pool and gives its result to
// the coroutine that awaits it on the event loop, which meanwhile goes on
// serving the window. An exception of the work is thrown again in the
// awaiting coroutine.
//
// The work must touch plain values only: it takes what it needs by value
// and returns its result; no box, record access, QObject or translation
// lookup may be reached from it.
#ifndef SORVANTA_APP_CORE_WORKER_H_
#define SORVANTA_APP_CORE_WORKER_H_

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>
#include <QCoroTask>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace sorvanta {

namespace worker_detail {

template <class R>
using Value = std::conditional_t<std::is_void_v<R>, bool, R>;

// What the work gave, or what it threw. It travels by pointer: a large
// workbook is never copied.
template <class R>
struct Outcome {
  std::optional<Value<R>> value;
  std::exception_ptr error;
};

template <class R>
using Future = QFuture<std::shared_ptr<Outcome<R>>>;

// Starts the work (a plain function, not a coroutine) on a thread of pool.
template <class R, class F>
Future<R> start(QThreadPool* pool, F work) {
  return QtConcurrent::run(pool, [work = std::move(work)]() mutable {
    auto outcome = std::make_shared<Outcome<R>>();
    try {
      if constexpr (std::is_void_v<R>) {
        work();
        outcome->value.emplace(true);
      } else {
        outcome->value.emplace(work());
      }
    } catch (...) {
      outcome->error = std::current_exception();
    }
    return outcome;
  });
}

// Waits for the work's outcome on the event loop.
template <class R>
QCoro::Task<R> finish(Future<R> future) {
  std::shared_ptr<Outcome<R>> outcome = co_await future;
  if (outcome->error) std::rethrow_exception(outcome->error);
  if constexpr (!std::is_void_v<R>) co_return std::move(*outcome->value);
}

}  // namespace worker_detail

template <class F>
QCoro::Task<std::invoke_result_t<F&>> onWorker(F work) {
  using R = std::invoke_result_t<F&>;
  return worker_detail::finish<R>(
      worker_detail::start<R>(QThreadPool::globalInstance(), std::move(work)));
}

// The same on a thread of `pool` (which must outlive the work): work whose
// libraries keep per-thread state (OpenSSL's, through libzip) runs on a
// pool whose threads end when idle, so that state goes with them.
template <class F>
QCoro::Task<std::invoke_result_t<F&>> onWorker(QThreadPool* pool, F work) {
  using R = std::invoke_result_t<F&>;
  return worker_detail::finish<R>(worker_detail::start<R>(pool, std::move(work)));
}

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_WORKER_H_
