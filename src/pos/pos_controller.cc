#include "pos/pos_controller.h"

#include <QColor>
#include <QPointer>

#include <exception>
#include <stdexcept>

#include "app/core/confirm_dialog_service.h"
#include "app/core/log_name.h"
#include "app/core/notification_center.h"
#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "pos/cart_model.h"
#include "pos/checkout.h"
#include "pos/counter_catalog.h"
#include "pos/pos_log.h"
#include "pos/product_source.h"
#include "pos/sale_builder.h"
#include "ui/discounts_labels.h"

namespace sorvanta {
namespace {

constexpr int64_t kNewestProducts = 100;
// A balance this small (a rounding remainder) still lets the sale through.
constexpr double kBalanceTolerance = 0.01;

QCoro::Task<bool> askClearCartQuestion() {
  const std::optional<bool> answer =
      co_await showConfirmDialog(uiText(QStringLiteral("pos.clear_cart")),
                                 uiText(QStringLiteral("pos.clear_cart_confirm")),
                                 uiText(QStringLiteral("common.confirm")), QString(),
                                 QColor(0xF4, 0x43, 0x36));
  co_return answer.value_or(false);
}

}  // namespace

PosController::PosController(PosServices services, QObject* parent)
    : Controller(parent),
      session_(services.session),
      records_(std::move(services.records)),
      notify_(services.notify ? std::move(services.notify)
                              : [](SnackType type,
                                   const QString& key) { showNotification(type, uiText(key)); }),
      random_(services.random ? std::move(services.random) : processRandomSource()),
      printReceipt_(std::move(services.printReceipt)),
      confirmClearCart_(services.confirmClearCart ? std::move(services.confirmClearCart)
                                                  : askClearCartQuestion),
      cartModel_(new CartModel(cart_, this)),
      productModel_(new ProductListModel(this)),
      categoryModel_(new CategoryListModel(this)),
      dialogs_(new PosDialogs(*this, std::move(services.paymentMethods),
                              std::move(services.loadPresets), this)),
      customerPicker_(new CustomerPicker(
          records_.latestCustomers, records_.searchCustomers,
          [this](Customer customer) { setSelectedCustomer(std::move(customer)); }, this)),
      checkout_(std::make_shared<Checkout>(records_, random_)) {
  searchDebouncer_ = debounceObservable(
      this, &PosController::searchQueryChanged, [this](const QString&) { loadProducts(); },
      std::move(services.searchTimer));
  if (session_) {
    connect(session_, &SessionController::currentStoreChanged, this, [this] {
      emit storeChanged();
      // A fixed preset's label is money in the store's currency.
      if (cart_.discountPreset()) emit discountChanged();
      updateTotals();
    });
  }
  updateTotals();
}

PosController::~PosController() {
  // The model observes cart_, which goes before the QObject children do.
  delete cartModel_;
}

void PosController::onStart() {
  loadCategories();
  loadProducts();
}

void PosController::onStop() {
  stopped_ = true;
  searchDebouncer_->cancel();
}

void PosController::refresh() {
  loadProducts();
  loadCategories();
}

void PosController::notify(SnackType type, const char* key) {
  if (!stopped_) notify_(type, QString::fromUtf8(key));
}

// Catalogue ------------------------------------------------------------------

void PosController::setLoading(bool loading) {
  if (isLoading_ == loading) return;
  isLoading_ = loading;
  emit isLoadingChanged();
}

QCoro::Task<void> PosController::loadProducts() {
  QPointer<PosController> self(this);
  const int load = ++productLoads_;
  const std::string query = searchQuery_.toStdString();
  const std::optional<std::string> categoryId = selectedCategoryId_;
  setLoading(true);
  try {
    std::unique_ptr<ProductSource> source;
    if (query.empty()) {
      std::vector<Item> newest = co_await records_.latestItems(kNewestProducts);
      source = std::make_unique<ListProductSource>(counterProducts(std::move(newest), categoryId));
    } else {
      source = co_await records_.counterSearch(query, categoryId);
    }
    if (!self || load != productLoads_) co_return;
    // The grid's model makes the rows of its first page now, the others
    // as the grid scrolls.
    productModel_->setSource(std::move(source));
  } catch (const std::exception& e) {
    if (!self) co_return;
    qCDebug(lcPos).noquote() << operationName(this, "loadProducts") << "-> error:" << e.what();
    if (load == productLoads_) setLoading(false);
    co_return;
  }
  emit productsChanged();
  setLoading(false);
}

QCoro::Task<void> PosController::loadCategories() {
  QPointer<PosController> self(this);
  try {
    std::vector<Category> all = co_await records_.allCategories();
    if (!self) co_return;
    categories_ = counterCategories(std::move(all));
    categoryModel_->setCategories(categories_);
    emit categoriesChanged();
  } catch (const std::exception& e) {
    if (self) qCDebug(lcPos).noquote() << operationName(this, "loadCategories") << "-> error:" << e.what();
  }
}

void PosController::setSearchQuery(const QString& text) {
  if (text == searchQuery_) return;
  searchQuery_ = text;
  emit searchQueryChanged(text);
}

void PosController::setSelectedCategoryId(std::optional<std::string> categoryId) {
  if (categoryId == selectedCategoryId_) return;
  selectedCategoryId_ = std::move(categoryId);
  emit selectedCategoryIdChanged();
}

void PosController::selectCategory(const QString& categoryId) {
  setSelectedCategoryIdText(categoryId);
  loadProducts();
}

void PosController::tapProduct(int row) {
  const std::optional<Item> item = productModel_->at(row);
  if (!item) return;
  if (item->trackStock && item->stock < 1) return;
  ringUp(*item);
}

void PosController::ringUp(const Item& item) {
  if (!acceptsCartChange()) return;
  if (item.soldBy == SoldBy::fraction) {
    dialogs_->openQuantity(item);
  } else {
    addProduct(item);
  }
}

QString PosController::selectedCategoryIdText() const {
  return selectedCategoryId_ ? QString::fromStdString(*selectedCategoryId_) : QString();
}

void PosController::setSelectedCategoryIdText(const QString& id) {
  setSelectedCategoryId(id.isEmpty() ? std::nullopt : std::optional(id.toStdString()));
}

QCoro::Task<void> PosController::submitBarcode(QString text) {
  const QString code = text.trimmed();
  if (code.isEmpty()) co_return;
  emit barcodeFieldReset();
  QPointer<PosController> self(this);
  std::unique_ptr<ProductSource> found;
  std::vector<Item> matches;
  try {
    // Two active matches are enough to tell one from several.
    found = co_await records_.counterSearch(code.toStdString(), std::nullopt);
    matches = found->next(2);
  } catch (const std::exception& e) {
    if (!self) co_return;
    qCDebug(lcPos).noquote() << operationName(this, "submitBarcode") << "-> error:" << e.what();
    notify(SnackType::error, "common.error_occurred");
    co_return;
  }
  if (!self || stopped_) co_return;
  if (matches.size() == 1) {
    ringUp(matches.front());
  } else if (matches.empty()) {
    notify(SnackType::info, "pos.barcode_not_found");
  } else if (acceptsCartChange()) {
    try {
      dialogs_->openPick(code, std::make_unique<ResumedProductSource>(std::move(matches),
                                                                      std::move(found)));
    } catch (const std::exception& e) {
      qCDebug(lcPos).noquote() << operationName(this, "submitBarcode") << "-> error:" << e.what();
      notify(SnackType::error, "common.error_occurred");
    }
  }
}

void PosController::submitBarcodeText(const QString& text) { submitBarcode(text); }

// Cart -----------------------------------------------------------------------

TaxSettings PosController::taxSettings() const {
  if (!session_ || !session_->currentStore()) return {};
  const Store& store = *session_->currentStore();
  return TaxSettings{.rate = store.taxRate, .type = store.taxType};
}

double PosController::lineTax(int64_t quantity, double unitPrice) const {
  return sorvanta::lineTax(quantity, unitPrice, taxSettings());
}

void PosController::updateTotals() {
  const std::optional<Store>* store = session_ ? &session_->currentStore() : nullptr;
  const bool haveStore = store && store->has_value();
  const CartTotals next = cart_.totals(haveStore ? (*store)->taxType : TaxType::exclusive,
                                       haveStore ? (*store)->currencyCode : std::string());
  int count = 0;
  for (const SaleItem& line : cart_.lines()) count += int(line.quantity);
  productModel_->setCartLines(cart_.lines());
  // NaN never equals itself; such totals count as changed each time.
  if (next == totals_ && count == cartCount_) return;
  totals_ = next;
  cartCount_ = count;
  emit totalsChanged();
}

CurrencyFormat PosController::currency() const {
  if (!session_ || !session_->currentStore()) return {};
  const Store& store = *session_->currentStore();
  return CurrencyFormat{.code = store.currencyCode, .symbol = store.currencySymbol};
}

QString PosController::taxName() const {
  if (!session_ || !session_->currentStore()) return {};
  return QString::fromStdString(session_->currentStore()->taxName);
}

QString PosController::discountPresetLabel() const {
  if (!cart_.discountPreset()) return {};
  return QString::fromStdString(sorvanta::discountPresetLabel(*cart_.discountPreset(), currency()));
}

bool PosController::saleStored() const { return checkout_->storedSale().has_value(); }

bool PosController::acceptsCartChange() {
  if (!saleStored()) return true;
  notify(SnackType::info, "pos.sale_locked");
  return false;
}

void PosController::addProduct(const Item& item) {
  if (!acceptsCartChange()) return;
  cart_.addProduct(item, taxSettings());
  updateTotals();
}

void PosController::addWeighedItem(const Item& item, double amount) {
  if (!acceptsCartChange()) return;
  cart_.addWeighedItem(item, amount, taxSettings());
  updateTotals();
}

void PosController::addCustomItem(const QString& name, double price) {
  if (!acceptsCartChange()) return;
  cart_.addCustomItem(name.toStdString(), price, taxSettings());
  updateTotals();
}

void PosController::setLineQuantity(int index, qint64 quantity) {
  if (!acceptsCartChange()) return;
  cart_.setLineQuantity(index, quantity, taxSettings());
  updateTotals();
}

void PosController::removeLine(int index) {
  if (!acceptsCartChange()) return;
  cart_.removeLine(index);
  updateTotals();
}

void PosController::clearCart() {
  const bool hadCustomer = cart_.customer().has_value();
  const bool hadDiscount = cart_.discountPreset().has_value() || cart_.manualDiscount() != 0;
  const bool wasStored = saleStored();
  cart_.clear();
  // A checkout still waiting keeps its own object; the next sale starts
  // with a new one.
  checkout_ = std::make_shared<Checkout>(records_, random_);
  setLastSale(std::nullopt);
  if (wasStored) emit saleStoredChanged();
  if (hadCustomer) emit selectedCustomerChanged();
  if (hadDiscount) emit discountChanged();
  updateTotals();
}

QCoro::Task<void> PosController::askToClearCart() {
  if (cart_.empty()) co_return;
  QPointer<PosController> self(this);
  // A copy in this frame: the controller may go while the question waits.
  const auto ask = confirmClearCart_;
  const bool confirmed = co_await ask();
  if (self && confirmed) clearCart();
}

void PosController::setDiscountPreset(Discount preset) {
  if (!acceptsCartChange()) return;
  cart_.setDiscountPreset(std::move(preset));
  emit discountChanged();
  updateTotals();
}

void PosController::setManualDiscount(double amount) {
  if (!acceptsCartChange()) return;
  cart_.setManualDiscount(amount);
  emit discountChanged();
  updateTotals();
}

void PosController::clearDiscount() {
  if (!acceptsCartChange()) return;
  cart_.clearDiscount();
  emit discountChanged();
  updateTotals();
}

void PosController::setSelectedCustomer(std::optional<Customer> customer) {
  if (!acceptsCartChange()) return;
  cart_.setCustomer(std::move(customer));
  emit selectedCustomerChanged();
}

QString PosController::customerName() const {
  return cart_.customer() ? QString::fromStdString(cart_.customer()->name) : QString();
}

void PosController::openCustomerPicker() {
  if (!acceptsCartChange()) return;
  customerPicker_->open(cart_.customer() ? QString::fromStdString(cart_.customer()->id)
                                         : QString());
}

bool PosController::allowed(const QString& key) const {
  if (!session_ || !session_->currentUser()) return false;
  return session_->currentUser()->hasPermission(key.toStdString());
}

void PosController::clearPayments() {
  if (saleStored()) return;
  cart_.clearPayments();
  updateTotals();
}

void PosController::addPayment(const QString& type, const QString& name, double amount) {
  if (saleStored()) return;
  cart_.addPayment(type.toStdString(), name.toStdString(), amount);
  updateTotals();
}

// Checkout -------------------------------------------------------------------

void PosController::setProcessing(bool processing) {
  if (isProcessing_ == processing) return;
  isProcessing_ = processing;
  emit isProcessingChanged();
}

void PosController::setPrinting(bool printing) {
  if (isPrinting_ == printing) return;
  isPrinting_ = printing;
  emit isPrintingChanged();
}

QCoro::Task<void> PosController::printSaleReceipt(Sale sale) {
  if (isPrinting_) co_return;
  if (!printReceipt_) {
    notify(SnackType::error, "receipt.no_default_printer");
    co_return;
  }
  QPointer<PosController> self(this);
  // A copy: the controller may go while the receipt prints.
  const ReceiptPrinter print = printReceipt_;
  setPrinting(true);
  bool failed = false;
  try {
    co_await print(std::move(sale));
  } catch (const std::exception& e) {
    // The printer reports its own failures; what reaches here (no store to
    // lay the receipt out with) is told as a plain error.
    qCDebug(lcPos).noquote() << operationName(PosController::staticMetaObject, "printSaleReceipt") << "-> error:"
                             << e.what();
    failed = true;
  }
  if (!self) co_return;
  setPrinting(false);
  if (failed) notify(SnackType::error, "common.error_occurred");
}

void PosController::printLastSale() {
  if (lastSale_) printSaleReceipt(*lastSale_);
}

QString PosController::lastSaleNumber() const {
  return lastSale_ ? QString::fromStdString(lastSale_->saleNumber) : QString();
}

void PosController::setLastSale(std::optional<Sale> sale) {
  if (!sale && !lastSale_) return;
  lastSale_ = std::move(sale);
  emit lastSaleChanged();
}

std::optional<CheckoutContext> PosController::checkoutContext() const {
  if (!session_) return std::nullopt;
  if (!session_->currentUser() || !session_->currentStore() || !session_->currentShift() ||
      !session_->currentDevice()) {
    return std::nullopt;
  }
  return CheckoutContext{.user = *session_->currentUser(),
                         .store = *session_->currentStore(),
                         .shift = *session_->currentShift(),
                         .device = *session_->currentDevice()};
}

QCoro::Task<std::optional<Sale>> PosController::completeSale(double amountReceived, double change) {
  if (isProcessing_) co_return std::nullopt;
  updateTotals();
  if (cart_.empty() || totals_.balanceDue > kBalanceTolerance) co_return std::nullopt;

  QPointer<PosController> self(this);
  const std::shared_ptr<Checkout> checkout = checkout_;
  setProcessing(true);
  try {
    if (!checkout->storedSale()) {
      const std::optional<CheckoutContext> context = checkoutContext();
      if (!context) throw std::runtime_error("no signed-in user, store, open shift or terminal");
      co_await checkout->storeSale(buildSale(cart_, *context, now(), amountReceived, change));
      if (self && checkout == checkout_) emit saleStoredChanged();
    }
  } catch (const std::exception& e) {
    qCWarning(lcPos).noquote() << operationName(PosController::staticMetaObject, "completeSale") << "-> error:"
                               << e.what();
    if (!self) co_return std::nullopt;
    setProcessing(false);
    notify(SnackType::error, "common.error_occurred");
    co_return std::nullopt;
  }
  Sale sale = *checkout->storedSale();
  if (!self) co_return sale;
  // A cart cleared meanwhile has moved on to a new sale.
  if (checkout == checkout_) setLastSale(sale);
  setProcessing(false);
  co_return sale;
}

}  // namespace sorvanta
