// The list-page base: loading over overlapping reads, changes that reload
// and report, the delete confirmation, and what a stopped or deleted
// controller still does (nothing).
#include "app/core/list_controller.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QStringList>
#include <QSignalSpy>
#include <QTimer>

#include <QCoroTimer>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/form_state.h"
#include "app/core/ui_text.h"
#include "app/qt_app.h"
#include "data/await_task.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using Names = std::vector<std::string>;

Q_LOGGING_CATEGORY(lcKitTest, "sorvanta.kittest")

// The lines logged under lcKitTest while it lives.
class KitLog {
 public:
  KitLog() : previous_(qInstallMessageHandler(&KitLog::collect)) { lines().clear(); }
  ~KitLog() { qInstallMessageHandler(previous_); }
  static QStringList& lines() {
    static QStringList held;
    return held;
  }

 private:
  static void collect(QtMsgType, const QMessageLogContext& context, const QString& line) {
    if (context.category && QLatin1String(context.category) == QLatin1String("sorvanta.kittest"))
      lines() << line;
  }
  QtMessageHandler previous_;
};

// Waits `ms` on the event loop, then gives `value` or throws.
QCoro::Task<Names> after(int ms, Names value, bool fail = false) {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(ms);
  co_await timer;
  if (fail) throw std::runtime_error("box unreadable");
  co_return value;
}

// A list of names over a box in memory.
class NameList : public sorvanta::ListController {
  Q_OBJECT

 public:
  struct Box {
    Names names;
    bool failRead = false;
    bool failWrite = false;
    int readMs = 0;
  };

  NameList(Box* box, PageFeedback feedback)
      : ListController(lcKitTest(), std::move(feedback)), box_(box), form_(new FormState(this)) {
    watchForm(form_);
  }

  QCoro::Task<void> load() override {
    std::optional<Names> names =
        co_await read("load", after(box_->readMs, box_->names, box_->failRead));
    if (names) shown = std::move(*names);
  }

  QCoro::Task<bool> add(std::string name, bool haveStore = true) {
    if (!haveStore) co_return co_await change("add", refused("no store in the session"));
    co_return co_await change("add", write(box_, std::move(name)), "discount.created.success");
  }

  QCoro::Task<bool> addQuietly(std::string name) {
    co_return co_await change("addQuietly", write(box_, std::move(name)), nullptr,
                              /*silentFailure=*/true);
  }

  QCoro::Task<bool> askDelete() { co_return co_await confirmed(); }

  FormState* form() const { return form_; }
  Names shown;

 private:
  static QCoro::Task<void> write(Box* box, std::string name) {
    co_await after(1, {});
    if (box->failWrite) throw std::runtime_error("disk full");
    box->names.push_back(std::move(name));
  }

  Box* box_;
  FormState* form_;
};

class ListControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::qtApp(); }

  std::unique_ptr<NameList> make() {
    PageFeedback feedback;
    feedback.notify = [this](SnackType type, const QString& text) { told.push_back({type, text}); };
    feedback.confirm = [this](QString, QString, QString) -> QCoro::Task<std::optional<bool>> {
      co_await after(answerMs, {});
      co_return answer;
    };
    return std::make_unique<NameList>(&box, feedback);
  }

  struct Told {
    SnackType type;
    QString text;
    bool operator==(const Told&) const = default;
  };
  NameList::Box box;
  std::vector<Told> told;
  std::optional<bool> answer = true;
  int answerMs = 0;
};

TEST_F(ListControllerTest, OverlappingReadsKeepLoadingOnAndTheLastToEndSetsTheList) {
  auto list = make();
  QSignalSpy loading(list.get(), &ListController::loadingChanged);
  box.names = {"old"};
  box.readMs = 40;
  auto first = list->load();
  box.names = {"new"};
  box.readMs = 5;
  auto second = list->load();
  EXPECT_TRUE(list->loading());
  awaitTask(std::move(second));
  EXPECT_EQ(list->shown, Names{"new"});
  EXPECT_TRUE(list->loading()) << "the first read still runs";
  awaitTask(std::move(first));
  EXPECT_EQ(list->shown, Names{"old"}) << "the last to end sets the list";
  EXPECT_FALSE(list->loading());
  EXPECT_EQ(loading.count(), 2);

  // A failed read keeps the list, tells nobody and logs under the
  // feature's category with the class's own name.
  KitLog log;
  box.failRead = true;
  awaitTask(list->load());
  EXPECT_EQ(list->shown, Names{"old"});
  EXPECT_FALSE(list->loading());
  EXPECT_TRUE(told.empty());
  ASSERT_EQ(log.lines().size(), 1);
  EXPECT_TRUE(log.lines()[0].startsWith(QStringLiteral("NameList.load() -> error:")))
      << log.lines()[0].toStdString();
}

TEST_F(ListControllerTest, AChangeReloadsAndReportsItsOutcome) {
  auto list = make();
  const QString created = uiText(QStringLiteral("discount.created.success"));
  const QString failed = uiText(QStringLiteral("common.error_occurred"));

  EXPECT_TRUE(awaitTask(list->add("Ana")));
  EXPECT_EQ(list->shown, Names{"Ana"}) << "reloaded";
  EXPECT_EQ(told, (std::vector<Told>{{SnackType::success, created}}));

  struct Case {
    const char* what;
    bool failWrite;
    bool haveStore;
  };
  for (const Case& c : {Case{"the write fails", true, true}, Case{"no store", false, false}}) {
    told.clear();
    box.failWrite = c.failWrite;
    box.names.push_back("stored meanwhile");
    EXPECT_FALSE(awaitTask(list->add("Bia", c.haveStore))) << c.what;
    EXPECT_EQ(list->shown, Names{"Ana"}) << c.what << ": no reload after a failure";
    EXPECT_EQ(told, (std::vector<Told>{{SnackType::error, failed}})) << c.what;
    box.names.pop_back();
  }

  told.clear();
  box.failWrite = true;
  EXPECT_FALSE(awaitTask(list->addQuietly("Caio")));
  EXPECT_TRUE(told.empty()) << "a silent change only logs its failure";
}

TEST_F(ListControllerTest, NothingReachesTheUserOnceStoppedAndAGoneControllerIsLeftAlone) {
  // Stopped while the dialog asks: not confirmed.
  auto list = make();
  answerMs = 10;
  auto asking = list->askDelete();
  list->onStop();
  EXPECT_FALSE(awaitTask(std::move(asking)));

  // Stopping closes the form; a change that ends afterwards still counts
  // as stored, but neither reloads nor reports.
  list = make();
  list->form()->openForm();
  auto adding = list->add("Ana");
  list->onStop();
  EXPECT_FALSE(list->form()->isOpen());
  EXPECT_TRUE(awaitTask(std::move(adding)));
  EXPECT_TRUE(list->shown.empty());
  EXPECT_TRUE(told.empty());

  // Deleted while a read and a change wait.
  list = make();
  box.readMs = 5;
  auto reading = list->load();
  adding = list->add("Bia");
  list.reset();
  awaitTask(std::move(reading));
  EXPECT_TRUE(awaitTask(std::move(adding)));
  EXPECT_TRUE(told.empty());
}

}  // namespace
}  // namespace sorvanta

#include "list_controller_test.moc"
