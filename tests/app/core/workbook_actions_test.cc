// The page's rules around the workbook operations, and the file dialogs'
// requests, without a window. Texts are those of the default language
// (Portuguese).
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QSignalSpy>
#include <QTimer>

#include <QCoroTimer>

#include "app/core/file_dialog_service.h"
#include "app/core/workbook_actions.h"
#include "app/qt_app.h"
#include "data/await_task.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

struct Said {
  SnackType type;
  QString message;
  friend bool operator==(const Said&, const Said&) = default;
};

class WorkbookActionsTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::qtApp(); }

  PageFeedback recording() {
    PageFeedback f;
    f.notify = [this](SnackType type, const QString& m) { said_.push_back({type, m}); };
    return f;
  }

  std::vector<Said> said_;
};

// An operation that answers `written` (or throws when `fails`) after a turn
// of the event loop.
std::function<QCoro::Task<bool>()> writing(bool written, bool fails = false) {
  return [written, fails]() -> QCoro::Task<bool> {
    QTimer t;
    t.setSingleShot(true);
    t.start(1);
    co_await t;
    if (fails) throw std::runtime_error("disk full");
    co_return written;
  };
}

TEST_F(WorkbookActionsTest, WritesReportTheirOutcomeAndHoldTheExportFlag) {
  struct Case {
    bool written, fails;
    std::vector<Said> expected;
  };
  const Case cases[] = {
      {true, false, {{SnackType::success, "Produtos exportados com sucesso"}}},
      {false, false, {}},  // the dialog was cancelled: nothing said
      {false, true, {{SnackType::error, "Falha ao exportar produtos"}}},
  };
  for (const Case& c : cases) {
    said_.clear();
    WorkbookOperations ops;
    ops.exportToFile = writing(c.written, c.fails);
    WorkbookActions actions(ops, {.entityKey = "product", .exportErrorKey = "product.export.error"},
                            recording());
    QSignalSpy busy(&actions, &WorkbookActions::busyChanged);
    auto task = actions.runExport();
    EXPECT_TRUE(actions.isExporting());
    actions.exportToExcel();  // asked again while it runs: not started twice
    awaitTask(std::move(task));
    EXPECT_FALSE(actions.isExporting());
    EXPECT_EQ(busy.count(), 2);
    EXPECT_EQ(said_, c.expected);
  }
}

TEST_F(WorkbookActionsTest, TemplateMessagesUseTheEntityAndTheCommonError) {
  WorkbookOperations ops;
  ops.saveTemplate = writing(true);
  WorkbookActions actions(ops, {.entityKey = "category"}, recording());
  awaitTask(actions.runTemplate());
  ops.saveTemplate = writing(false, true);
  WorkbookActions failing(ops, {.entityKey = "category"}, recording());
  awaitTask(failing.runTemplate());
  EXPECT_EQ(said_, (std::vector<Said>{{SnackType::success, "Modelo salvo com sucesso"},
                                      {SnackType::error, "Ocorreu um erro. Tente novamente mais tarde."}}));
}

TEST_F(WorkbookActionsTest, AnImportReloadsThePageThenReportsItsCounts) {
  std::vector<std::string> events;
  std::string storeSeen;
  WorkbookOperations ops;
  ops.importFromFile = [&](std::string store) -> QCoro::Task<std::optional<ImportCounts>> {
    storeSeen = store;
    co_return ImportCounts{.imported = 3, .updated = 2, .skipped = 1, .categoriesCreated = 2};
  };
  WorkbookActions actions(ops,
                          {.entityKey = "product",
                           .importErrorKey = "product.import.invalid_file",
                           .storeId = [] { return std::optional<std::string>("store-1"); },
                           .afterImport = [&] { events.push_back("reload"); }},
                          recording());
  awaitTask(actions.runImport());
  EXPECT_EQ(storeSeen, "store-1");
  EXPECT_EQ(events, std::vector<std::string>{"reload"});
  EXPECT_EQ(said_, (std::vector<Said>{{SnackType::success,
                                       "3 importados, 2 atualizados, 1 ignorados \u2014 2 novas categorias criadas"}}));
  EXPECT_EQ(actions.importMessage({.imported = 4, .updated = 0, .skipped = 1}),
            "4 importados, 0 atualizados, 1 ignorados");
}

TEST_F(WorkbookActionsTest, AFailedOrStorelessImportReportsItsErrorAndACancelledOneNothing) {
  int calls = 0;
  bool throws = false;
  std::optional<std::string> store = "s";
  bool reloaded = false;
  WorkbookOperations ops;
  ops.importFromFile = [&](std::string) -> QCoro::Task<std::optional<ImportCounts>> {
    ++calls;
    if (throws) throw std::runtime_error("Invalid Excel file.");
    co_return std::nullopt;
  };
  WorkbookActions actions(ops,
                          {.entityKey = "customer",
                           .importErrorKey = "customer.import.invalid_file",
                           .storeId = [&] { return store; },
                           .afterImport = [&] { reloaded = true; }},
                          recording());
  awaitTask(actions.runImport());  // cancelled
  throws = true;
  awaitTask(actions.runImport());
  store.reset();
  awaitTask(actions.runImport());  // no store: the operation never runs
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(reloaded);
  const Said invalid{SnackType::error, "Arquivo inválido — verifique se é um arquivo .xlsx no formato correto"};
  EXPECT_EQ(said_, (std::vector<Said>{invalid, invalid}));
  EXPECT_FALSE(actions.isImporting());
}

TEST_F(WorkbookActionsTest, CountsForTheExportDialog) {
  bool fail = false;
  WorkbookActions actions({}, {.entityKey = "category", .count = [&]() -> QCoro::Task<int64_t> {
                                 if (fail) throw std::runtime_error("offline");
                                 co_return 12;
                               }},
                          recording());
  QSignalSpy ready(&actions, &WorkbookActions::countReady);
  actions.requestCount();
  ASSERT_TRUE(ready.count() == 1 || ready.wait(1000));
  EXPECT_EQ(ready.takeFirst().at(0).toLongLong(), 12);
  fail = true;
  actions.requestCount();  // a failed count opens no dialog
  EXPECT_FALSE(ready.wait(50));
}

// The page's actions outlive nothing: a page gone while its export runs
// shows nothing and does not crash.
TEST_F(WorkbookActionsTest, APageGoneMeanwhileIsLeftAlone) {
  WorkbookOperations ops;
  ops.exportToFile = writing(true);
  auto* actions = new WorkbookActions(ops, {.entityKey = "sale"}, recording());
  auto task = actions->runExport();
  delete actions;
  awaitTask(std::move(task));
  EXPECT_TRUE(said_.empty());
}

TEST(FileDialogService, AnswersRequestsOneAtATimeInOrder) {
  testing::qtApp();
  FileDialogService service;
  std::vector<int> shown;
  QObject::connect(&service, &FileDialogService::changed, [&] {
    if (service.open() && (shown.empty() || shown.back() != service.requestId())) {
      shown.push_back(service.requestId());
      EXPECT_EQ(service.extension(), "xlsx");
      EXPECT_EQ(service.nameFilter(), "XLSX (*.xlsx)");
      if (service.saving()) {
        EXPECT_TRUE(service.proposedFile().toLocalFile().endsWith("/sorvanta_x.xlsx"));
        service.accept(service.requestId(), QUrl::fromLocalFile("/tmp/chosen.xlsx"));
      } else {
        EXPECT_TRUE(service.proposedFile().isEmpty());
        service.cancel(service.requestId());
      }
    }
  });
  auto save = service.ask({.save = true, .title = "Save", .extension = "xlsx", .proposedName = "sorvanta_x.xlsx"});
  auto open = service.ask({.save = false, .title = "Open", .extension = "xlsx", .proposedName = ""});
  EXPECT_EQ(awaitTask(std::move(save)), QString("/tmp/chosen.xlsx"));
  EXPECT_EQ(awaitTask(std::move(open)), std::nullopt);
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_FALSE(service.open());

  service.setAnswerer([](const FileDialogRequest& r) { return std::optional<QString>("/x/" + r.title); });
  EXPECT_EQ(awaitTask(service.ask({.save = false, .title = "t", .extension = "xlsx", .proposedName = ""})),
            QString("/x/t"));
}

TEST(FileDialogService, APictureDialogOffersEveryPictureType) {
  testing::qtApp();
  FileDialogService service;
  QString filter;
  QObject::connect(&service, &FileDialogService::changed, [&] {
    if (!service.open()) return;
    filter = service.nameFilter();
    service.cancel(service.requestId());
  });
  FileDialogRequest request{.title = "Logo", .extension = "png jpg jpeg"};
  request.filterLabel = "Logo da Loja";
  EXPECT_EQ(awaitTask(service.ask(request)), std::nullopt);
  EXPECT_EQ(filter, "Logo da Loja (*.png *.jpg *.jpeg)");
}

}  // namespace
}  // namespace sorvanta
