#include "app/core/confirm_dialog_service.h"

#include <QCoroSignal>
#include <algorithm>

namespace sorvanta {

ConfirmDialogService::ConfirmDialogService(QObject* parent) : QObject(parent) {}

ConfirmDialogService& ConfirmDialogService::instance() {
  static ConfirmDialogService service;
  return service;
}

QCoro::Task<std::optional<bool>> ConfirmDialogService::ask(ConfirmRequest request) {
  const int id = nextId_++;
  open_.push_back(Open{id, std::move(request)});
  // Announced from the event loop, once this coroutine waits for closed():
  // an answer given straight from a changed() handler is not missed.
  QMetaObject::invokeMethod(this, &ConfirmDialogService::changed, Qt::QueuedConnection);
  int answer = 0;
  while (true) {
    const std::tuple<int, int> closed =
        co_await qCoro(this, &ConfirmDialogService::closed);
    if (std::get<0>(closed) == id) {
      answer = std::get<1>(closed);
      break;
    }
  }
  if (answer < 0) co_return std::nullopt;
  co_return answer == 1;
}

void ConfirmDialogService::confirm(int id) { close(id, 1); }
void ConfirmDialogService::cancel(int id) { close(id, 0); }
void ConfirmDialogService::dismiss(int id) { close(id, -1); }

void ConfirmDialogService::close(int id, int answer) {
  const auto it = std::find_if(open_.begin(), open_.end(),
                               [id](const Open& o) { return o.id == id; });
  if (it == open_.end()) return;
  open_.erase(it);
  emit changed();
  emit closed(id, answer);
}

QCoro::Task<std::optional<bool>> showConfirmDialog(const QString& title,
                                                   const QString& message,
                                                   const QString& confirmLabel,
                                                   const QString& icon,
                                                   const QColor& color) {
  return ConfirmDialogService::instance().ask(
      ConfirmRequest{title, message, confirmLabel, icon, color});
}

}  // namespace sorvanta
