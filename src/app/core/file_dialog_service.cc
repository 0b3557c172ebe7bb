#include "app/core/file_dialog_service.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace sorvanta {

FileDialogService::FileDialogService(QObject* parent) : QObject(parent) {}

FileDialogService& FileDialogService::instance() {
  static FileDialogService service;
  return service;
}

namespace {

// Suspends until the request's answer is given (at once when it is).
template <class Answer>
struct AnswerAwaiter {
  Answer* answer;
  bool await_ready() const { return answer->given; }
  void await_suspend(std::coroutine_handle<> h) { answer->waiter = h; }
  void await_resume() const {}
};

}  // namespace

QCoro::Task<std::optional<QString>> FileDialogService::ask(FileDialogRequest request) {
  if (answerer_) co_return answerer_(request);
  const int id = nextId_++;
  auto answer = std::make_shared<Answer>();
  waiting_.push_back(Waiting{id, std::move(request), answer});
  // Announced from the event loop, once this coroutine waits: an answer
  // given straight from a changed() handler is not missed.
  QMetaObject::invokeMethod(this, &FileDialogService::changed, Qt::QueuedConnection);
  co_await AnswerAwaiter<Answer>{answer.get()};
  co_return answer->path;
}

void FileDialogService::accept(int id, const QUrl& file) {
  const QString path = file.isLocalFile() ? file.toLocalFile() : QString();
  answer(id, path.isEmpty() ? std::nullopt : std::optional<QString>(path));
}

void FileDialogService::cancel(int id) { answer(id, std::nullopt); }

void FileDialogService::answer(int id, std::optional<QString> path) {
  const auto it = std::find_if(waiting_.begin(), waiting_.end(),
                               [id](const Waiting& w) { return w.id == id; });
  if (it == waiting_.end()) return;
  const std::shared_ptr<Answer> answer = it->answer;
  waiting_.erase(it);
  answer->given = true;
  answer->path = std::move(path);
  emit changed();
  if (answer->waiter) std::exchange(answer->waiter, {}).resume();
}

QString FileDialogService::nameFilter() const {
  const QStringList exts = extension().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (exts.isEmpty()) return {};
  QStringList patterns;
  for (const QString& ext : exts) patterns << QStringLiteral("*.") + ext;
  return exts.join(QLatin1Char(' ')).toUpper() + QStringLiteral(" (") +
         patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QUrl FileDialogService::folder() const {
  return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QUrl FileDialogService::proposedFile() const {
  if (!saving() || waiting_.front().request.proposedName.isEmpty()) return {};
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QUrl::fromLocalFile(QDir(dir).filePath(waiting_.front().request.proposedName));
}

}  // namespace sorvanta
