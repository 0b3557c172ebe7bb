#include "reports/dashboard_controller.h"

#include <QPointer>

#include <optional>

#include "app/core/guarded_task.h"
#include "reports/reports_log.h"

namespace sorvanta {

DashboardController::DashboardController(DashboardSource source, QObject* parent)
    : Controller(parent), source_(std::move(source)) {}

void DashboardController::setLoading(bool loading) {
  if (loading == loading_) return;
  loading_ = loading;
  emit loadingChanged();
}

QCoro::Task<void> DashboardController::loadDashboard() {
  QPointer<DashboardController> self(this);
  setLoading(true);
  if (source_) {
    std::optional<DashboardFigures> figures = co_await guarded(
        this, [this] { return stopped_; }, lcReports(), "loadDashboard", source_());
    if (!self || stopped_) co_return;
    if (figures) {
      figures_ = std::move(*figures);
      emit figuresChanged();
    }
  }
  setLoading(false);
}

}  // namespace sorvanta
