#include "app/feature_links.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "catalog/catalog_services.h"
#include "customers/customer_services.h"
#include "data/sales_repositories.h"
#include "pos/pos_feature.h"
#include "pos/sale_number.h"
#include "printing/receipt_print_service.h"
#include "sales/sales_services.h"
#include "settings/payment_methods_controller.h"
#include "settings/pos_devices_controller.h"
#include "settings/settings_feature.h"
#include "setup/country_list.h"
#include "shifts/shift_services.h"
#include "spreadsheets/workbook_services.h"

namespace sorvanta {
namespace {

ReceiptPrinter saleReceiptPrinter() {
  // Capture-free: nothing of the caller is reached while the print runs.
  return [](Sale sale) -> QCoro::Task<void> {
    co_await ReceiptPrintService::instance().printReceipt(std::move(sale));
  };
}

// The sales history reprints without the drawer, exports every sale and
// numbers refund records as checkout numbers sales.
SalesServices salesServices() {
  SalesServices services;
  services.reprint = [](Sale sale) -> QCoro::Task<void> {
    co_await ReceiptPrintService::instance().printReceipt(std::move(sale), /*isReprint=*/true);
  };
  services.workbook = salesWorkbookOperations();
  services.newSaleNumber = [](Instant at) -> QCoro::Task<std::string> {
    const DayRange day = localDayOf(at);
    const RandomSource random = processRandomSource();
    for (int draw = 0; draw < 16; ++draw) {
      std::string number = generateSaleNumber(at, random);
      const bool taken = co_await isSaleNumberTaken(number, day.first, day.last);
      if (!taken) co_return number;
    }
    throw std::runtime_error("every drawn sale number is taken");
  };
  return services;
}

PaymentMethodSource activePaymentMethods(const ControllerRegistry* registry) {
  return [registry] {
    const PaymentMethodsController* methods = registry->find<PaymentMethodsController>();
    return methods ? methods->activeMethods() : std::vector<PaymentMethod>{};
  };
}

ShiftServices shiftServices(const ControllerRegistry* registry) {
  ShiftServices services;
  services.exportShifts = shiftsWorkbookOperations().exportToFile;
  services.printReport = [](CashRegister shift) -> QCoro::Task<void> {
    co_await ReceiptPrintService::instance().printShiftReport(std::move(shift));
  };
  services.terminals.active = [registry] {
    const POSDevicesController* terminals = registry->find<POSDevicesController>();
    return terminals ? terminals->activeDevices() : std::vector<POSDevice>{};
  };
  services.terminals.follow = [registry](QObject* context, std::function<void()> changed) {
    POSDevicesController* terminals = registry->find<POSDevicesController>();
    if (!terminals) return QMetaObject::Connection();
    return QObject::connect(terminals, &POSDevicesController::devicesChanged, context,
                            std::move(changed));
  };
  return services;
}

// The settings read a country's currency from the setup's country list.
SettingsLinks settingsLinks() {
  SettingsLinks links;
  links.findCountry = [](const QString& code) -> std::optional<CountryCurrency> {
    const QString wanted = code.toUpper();
    for (const CountryInfo& country : loadCountries()) {
      if (country.code == wanted) return CountryCurrency{country.code, country.currency,
                                                         country.currencySymbol};
    }
    return std::nullopt;
  };
  return links;
}

}  // namespace

void provideFeatureServices(FeatureServices& services, const ControllerRegistry* registry) {
  services.provide(PosLinks{saleReceiptPrinter(), activePaymentMethods(registry)});
  services.provide(shiftServices(registry));
  services.provide(salesServices());
  services.provide(settingsLinks());
  services.provide(CatalogServices{productWorkbookOperations(), categoryWorkbookOperations()});
  services.provide(CustomerServices{customerWorkbookOperations()});
}

}  // namespace sorvanta
