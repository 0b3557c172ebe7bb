// The open-file and save-file dialogs behind the workbook and backup
// actions. A request waits in the service until the window's FileDialogHost
// (Sorvanta.Ui) shows it and answers with accept() or cancel(); requests
// are shown one at a time, in the order asked.
//
// A dialog starts in the user's Documents folder; a save dialog proposes
// the given file name there and adds the extension when the user leaves
// it out.
//
// Tests (and journeys that do not drive the dialog itself) may install an
// answerer, which answers every request at once in place of the window.
//
// Single-threaded.
#ifndef SORVANTA_APP_CORE_FILE_DIALOG_SERVICE_H_
#define SORVANTA_APP_CORE_FILE_DIALOG_SERVICE_H_

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "app/core/qml_singleton.h"

namespace sorvanta {

struct FileDialogRequest {
  bool save = false;      // a save dialog, else an open dialog for one file
  QString title{};
  // The file type offered, without the dot ("xlsx"); an open dialog may
  // offer several, separated by blanks ("png jpg").
  QString extension{};
  QString proposedName{};  // save dialogs: the file name proposed
};

class FileDialogService : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(FileDialogs)
  QML_SINGLETON
  Q_PROPERTY(bool open READ open NOTIFY changed)
  Q_PROPERTY(int requestId READ requestId NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString extension READ extension NOTIFY changed)
  // The dialog's filter: the extensions upper-cased, then their patterns
  // ("XLSX (*.xlsx)", "PNG JPG (*.png *.jpg)").
  Q_PROPERTY(QString nameFilter READ nameFilter NOTIFY changed)
  Q_PROPERTY(QUrl folder READ folder NOTIFY changed)
  // Save dialogs: the proposed file in the folder; empty otherwise.
  Q_PROPERTY(QUrl proposedFile READ proposedFile NOTIFY changed)

 public:
  using Answerer = std::function<std::optional<QString>(const FileDialogRequest&)>;

  explicit FileDialogService(QObject* parent = nullptr);

  static FileDialogService& instance();
  static FileDialogService* create(QQmlEngine*, QJSEngine*) { return qmlSingletonInstance(&instance()); }

  // Shows the dialog and completes once it is answered: the chosen file's
  // local path, or none when it was cancelled or gave no local file.
  QCoro::Task<std::optional<QString>> ask(FileDialogRequest request);

  // The answers, for the request `id` on screen; a stale id is ignored.
  Q_INVOKABLE void accept(int id, const QUrl& file);
  Q_INVOKABLE void cancel(int id);

  // Answers every later request with `answerer` instead of the window;
  // an empty one gives the requests back to the window.
  void setAnswerer(Answerer answerer) { answerer_ = std::move(answerer); }

  bool open() const { return !waiting_.empty(); }
  int requestId() const { return open() ? waiting_.front().id : 0; }
  bool saving() const { return open() && waiting_.front().request.save; }
  QString title() const { return open() ? waiting_.front().request.title : QString(); }
  QString extension() const { return open() ? waiting_.front().request.extension : QString(); }
  QString nameFilter() const;
  QUrl folder() const;
  QUrl proposedFile() const;

 signals:
  void changed();

 private:
  // The answer of one request, and the coroutine that waits for it.
  struct Answer {
    bool given = false;
    std::optional<QString> path;
    std::coroutine_handle<> waiter;
  };
  struct Waiting {
    int id;
    FileDialogRequest request;
    std::shared_ptr<Answer> answer;
  };
  void answer(int id, std::optional<QString> path);

  std::deque<Waiting> waiting_;
  int nextId_ = 1;
  Answerer answerer_;
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_FILE_DIALOG_SERVICE_H_
