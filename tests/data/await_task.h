// awaitTask: runs the event loop until a coroutine task has finished and
// gives its result, or throws its exception. For tests only: the
// application itself never waits in a nested loop.
#ifndef SORVANTA_TESTS_DATA_AWAIT_TASK_H_
#define SORVANTA_TESTS_DATA_AWAIT_TASK_H_

#include <QCoreApplication>
#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>
#include <type_traits>

namespace sorvanta::testing {

// The process's QCoreApplication, made on first use.
inline void ensureApplication() {
  if (QCoreApplication::instance() == nullptr) {
    static int argc = 1;
    static char name[] = "sorvanta-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
  }
}

template <typename T>
T awaitTask(QCoro::Task<T> task) {
  ensureApplication();
  QEventLoop loop;
  bool done = false;
  std::exception_ptr error;
  std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
  auto runner = [&]() -> QCoro::Task<> {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await task;
      } else {
        result.emplace(co_await task);
      }
    } catch (...) {
      error = std::current_exception();
    }
    done = true;
    loop.quit();
  };
  auto running = runner();
  if (!done) loop.exec();
  if (error) std::rethrow_exception(error);
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_DATA_AWAIT_TASK_H_
