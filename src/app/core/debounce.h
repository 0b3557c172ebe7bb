// debounceObservable: runs a callback with the latest value of an
// observable text once the text has stayed unchanged for 300 milliseconds.
// Every change cancels the pending run and starts the wait again, so quick
// typing runs the callback once, 300 ms after the last keystroke.
//
// The wait is a DebounceTimer, a one-shot timer that tests can replace with
// one they fire by hand. Single-threaded.
#ifndef SORVANTA_APP_CORE_DEBOUNCE_H_
#define SORVANTA_APP_CORE_DEBOUNCE_H_

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace sorvanta {

// A restartable one-shot timer.
class DebounceTimer {
 public:
  virtual ~DebounceTimer() = default;
  // Cancels a pending run and arranges `fire` after `ms` milliseconds.
  virtual void restart(int ms, std::function<void()> fire) = 0;
  virtual void cancel() = 0;
  virtual bool pending() const = 0;
};

// The timer of the event loop.
class QtDebounceTimer : public DebounceTimer {
 public:
  QtDebounceTimer();
  void restart(int ms, std::function<void()> fire) override;
  void cancel() override { timer_.stop(); }
  bool pending() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
  std::function<void()> fire_;
};

class Debouncer : public QObject {
  Q_OBJECT

 public:
  static constexpr int kDelayMs = 300;

  explicit Debouncer(std::function<void(const QString&)> callback,
                     std::unique_ptr<DebounceTimer> timer = nullptr,
                     QObject* parent = nullptr);

  // The observed text changed to `text`: (re)starts the wait. The caller
  // passes only real changes (a value set to what it held is no change).
  void changed(const QString& text);

  // Drops a pending run (close hooks).
  void cancel() { timer_->cancel(); }
  bool pending() const { return timer_->pending(); }

 private:
  std::function<void(const QString&)> callback_;
  std::unique_ptr<DebounceTimer> timer_;
  QString latest_;
};

// Follows `changedSignal` (a signal of `source` that carries the new text)
// with a Debouncer owned by `source`, and returns it. The debouncer and its
// pending run go with `source`.
template <class Source, class Signal>
Debouncer* debounceObservable(Source* source, Signal changedSignal,
                              std::function<void(const QString&)> callback,
                              std::unique_ptr<DebounceTimer> timer = nullptr) {
  auto* debouncer = new Debouncer(std::move(callback), std::move(timer), source);
  QObject::connect(source, changedSignal, debouncer,
                   [debouncer](const QString& text) { debouncer->changed(text); });
  return debouncer;
}

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_DEBOUNCE_H_
