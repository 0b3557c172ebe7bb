// PosController: everything the counter page shows and does. The catalogue
// view (search, category, product rows) and the sale in progress belong
// here; the sums are Cart's (cart.h) and storing a sale is Checkout's
// (checkout.h). The sale in progress is kept in memory for as long as the
// main layout exists, so leaving the page and coming back loses nothing.
//
// Totals are properties: any change to the lines, the discount, the
// payments or the store's tax settings recomputes them before the change
// is announced, so QML never reads a stale total.
//
// Every outside dependency arrives in PosServices (session, record
// operations, notifications, the sale-number random source, the receipt
// printer), which is what lets the tests run checkout on fakes or on real
// boxes alike. refresh() reloads the catalogue; the main layout calls it
// on show and, for a LAN client, when another PC changes products or
// categories.
#ifndef SORVANTA_POS_POS_CONTROLLER_H_
#define SORVANTA_POS_POS_CONTROLLER_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/controller.h"
#include "app/core/debounce.h"
#include "data/catalog_records.h"
#include "data/sales_records.h"
#include "data/store_records.h"
#include "pos/cart.h"
#include "pos/cart_model.h"
#include "pos/catalog_models.h"
#include "pos/customer_picker.h"
#include "pos/pos_dialogs.h"
#include "pos/pos_records.h"
#include "pos/sale_number.h"

namespace sorvanta {

class Checkout;
class SessionController;
struct CheckoutContext;

// Prints a completed sale's receipt as a first print (it ends with the cash
// drawer's opening) and reports its own outcome (no default printer, a
// failed send). May throw when the receipt cannot be laid out (no store).
using ReceiptPrinter = std::function<QCoro::Task<void>(Sale sale)>;

struct PosServices {
  // Where the user, store, open shift and terminal come from.
  SessionController* session = nullptr;
  // The counter's records (dataPosRecords() in the application).
  PosRecords records;
  // Shows an outcome: its kind and translation key. Empty: the snackbar
  // with the key's text in the interface language, for 3 seconds.
  std::function<void(SnackType, const QString& key)> notify;
  // Empty: processRandomSource().
  RandomSource random;
  // The wait of the search debounce. Null: the event loop's timer.
  std::unique_ptr<DebounceTimer> searchTimer;
  // Empty: "receipt.no_default_printer" is shown.
  ReceiptPrinter printReceipt;
  // The payment dialog's methods. Empty: none (the dialog says so).
  PaymentMethodSource paymentMethods;
  // The cart discount dialog's presets (the stored presets in the
  // application: CartDiscountForm::storedDiscountPresets()).
  CartDiscountForm::PresetLoader loadPresets;
  // Asks whether to clear the cart. Empty: the confirmation dialog with
  // "pos.clear_cart", "pos.clear_cart_confirm" and "common.confirm" in red.
  std::function<QCoro::Task<bool>()> confirmClearCart;
};

class PosController : public sorvanta::Controller {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the main layout")
  Q_PROPERTY(sorvanta::CartModel* cart READ cartModel CONSTANT)
  Q_PROPERTY(sorvanta::ProductListModel* products READ productModel CONSTANT)
  Q_PROPERTY(sorvanta::CategoryListModel* categories READ categoryModel CONSTANT)
  Q_PROPERTY(sorvanta::PosDialogs* dialogs READ dialogs CONSTANT)
  Q_PROPERTY(sorvanta::CustomerPicker* customerPicker READ customerPicker CONSTANT)
  // The customer attached to the sale: its name ("" without one).
  Q_PROPERTY(bool hasCustomer READ hasCustomer NOTIFY selectedCustomerChanged)
  Q_PROPERTY(QString customerName READ customerName NOTIFY selectedCustomerChanged)
  // The sum of the cart lines' quantities (a weighed line counts its own).
  Q_PROPERTY(int cartCount READ cartCount NOTIFY totalsChanged)
  Q_PROPERTY(double subtotal READ subtotal NOTIFY totalsChanged)
  Q_PROPERTY(double itemDiscountTotal READ itemDiscountTotal NOTIFY totalsChanged)
  Q_PROPERTY(double cartDiscount READ cartDiscount NOTIFY totalsChanged)
  Q_PROPERTY(double taxTotal READ taxTotal NOTIFY totalsChanged)
  Q_PROPERTY(double total READ total NOTIFY totalsChanged)
  Q_PROPERTY(double paidAmount READ paidAmount NOTIFY totalsChanged)
  Q_PROPERTY(double balanceDue READ balanceDue NOTIFY totalsChanged)
  Q_PROPERTY(bool hasDiscount READ hasDiscount NOTIFY discountChanged)
  Q_PROPERTY(double manualDiscount READ manualDiscount NOTIFY discountChanged)
  // The discount row's label for a preset ("Promo (12.5%)"); "" for a
  // typed amount or none.
  Q_PROPERTY(QString discountPresetLabel READ discountPresetLabel NOTIFY discountChanged)
  // The current store's tax name, for the tax row.
  Q_PROPERTY(QString taxName READ taxName NOTIFY storeChanged)
  Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
  // "" when every category is shown.
  Q_PROPERTY(QString selectedCategoryId READ selectedCategoryIdText WRITE setSelectedCategoryIdText
                 NOTIFY selectedCategoryIdChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
  Q_PROPERTY(bool isProcessing READ isProcessing NOTIFY isProcessingChanged)
  Q_PROPERTY(bool isPrinting READ isPrinting WRITE setPrinting NOTIFY isPrintingChanged)
  // Checkout has stored the cart's sale: the cart can no longer change
  // (see completeSale); clearCart starts the next sale.
  Q_PROPERTY(bool saleStored READ saleStored NOTIFY saleStoredChanged)
  Q_PROPERTY(bool hasLastSale READ hasLastSale NOTIFY lastSaleChanged)
  Q_PROPERTY(QString lastSaleNumber READ lastSaleNumber NOTIFY lastSaleChanged)
  Q_PROPERTY(double lastSaleTotal READ lastSaleTotal NOTIFY lastSaleChanged)

 public:
  explicit PosController(PosServices services = {}, QObject* parent = nullptr);
  ~PosController() override;

  // Starts loadCategories and loadProducts.
  void onStart() override;
  // Ends any pending search reload.
  void onStop() override;

  // Catalogue. products() holds the rows the grid has made so far.
  const std::vector<Item>& products() const { return productModel_->items(); }
  const std::vector<Category>& categories() const { return categories_; }
  ProductListModel* productModel() const { return productModel_; }
  CategoryListModel* categoryModel() const { return categoryModel_; }
  QString searchQuery() const { return searchQuery_; }
  const std::optional<std::string>& selectedCategoryId() const { return selectedCategoryId_; }
  bool isLoading() const { return isLoading_; }

  // The grid shows the active products of the search (every match, when
  // searchQuery is not empty) or of the 100 newest, in the selected
  // category, favourites first and then by name: its first page now, the
  // rest as it scrolls (ProductListModel). Only the load started last
  // publishes; a failed load keeps the list and shows nothing.
  QCoro::Task<void> loadProducts();
  // categories becomes every category by sortOrder, then name; a failed
  // load keeps the list and shows nothing.
  QCoro::Task<void> loadCategories();
  // The page is shown: loadProducts, then loadCategories.
  Q_INVOKABLE void refresh();

  // The product list follows 300 ms after the last change.
  void setSearchQuery(const QString& text);
  // Sets the filter; the caller reloads the products (the page's chips do).
  void setSelectedCategoryId(std::optional<std::string> categoryId);
  // A category chip ("" for every category): sets the filter and reloads.
  Q_INVOKABLE void selectCategory(const QString& categoryId);

  // A tap on the product card at `row`: a product that tracks stock and has
  // less than 1 is ignored; one sold by fraction opens the quantity dialog;
  // any other is added. Refused while the sale is stored.
  Q_INVOKABLE void tapProduct(int row);

  // A product chosen by a scan or a pick: one sold by fraction opens the
  // quantity dialog, any other is added, whatever its stock. Refused while
  // the sale is stored.
  void ringUp(const Item& item);

  // A scanned code or a submitted search text: exactly one active product
  // among those whose name, SKU or barcode contains the trimmed text is
  // rung up (ringUp); none shows "pos.barcode_not_found"; several open the
  // pick (PosDialogs::pick) with every one of them, so a code two products
  // share is never a dead end. A blank text does nothing.
  // barcodeFieldReset() is emitted before the look-up.
  QCoro::Task<void> submitBarcode(QString text);
  Q_INVOKABLE void submitBarcodeText(const QString& text);

  // Cart (see Cart). Line taxes use the session store's rate and type now.
  // While the sale is stored (saleStored) every change of the lines, the
  // discount, the customer or the payments is refused: the line, discount
  // and customer changes say why with "pos.sale_locked", the payments (which
  // only the payment dialog records) change silently nothing.
  CartModel* cartModel() const { return cartModel_; }
  const Cart& cart() const { return cart_; }
  void addProduct(const Item& item);
  void addWeighedItem(const Item& item, double amount);
  Q_INVOKABLE void addCustomItem(const QString& name, double price);
  Q_INVOKABLE void setLineQuantity(int index, qint64 quantity);
  Q_INVOKABLE void removeLine(int index);
  // Empties the cart, its payments, note, customer and discount, forgets
  // the last sale and the stored sale of the checkout; keeps the catalogue.
  Q_INVOKABLE void clearCart();
  // The cart's clear button: clears the cart once the question is
  // confirmed.
  QCoro::Task<void> askToClearCart();
  Q_INVOKABLE void requestClearCart() { askToClearCart(); }
  int cartCount() const { return cartCount_; }

  // The dialogs of the counter.
  PosDialogs* dialogs() const { return dialogs_; }
  CustomerPicker* customerPicker() const { return customerPicker_; }
  // The current store's currency (none: no code, no symbol).
  CurrencyFormat currency() const;
  QString taxName() const;

  void setDiscountPreset(Discount preset);
  Q_INVOKABLE void setManualDiscount(double amount);
  Q_INVOKABLE void clearDiscount();
  bool hasDiscount() const { return cart_.hasDiscount(); }
  double manualDiscount() const { return cart_.manualDiscount(); }
  const std::optional<Discount>& discountPreset() const { return cart_.discountPreset(); }
  QString discountPresetLabel() const;

  void setSelectedCustomer(std::optional<Customer> customer);
  const std::optional<Customer>& selectedCustomer() const { return cart_.customer(); }
  bool hasCustomer() const { return cart_.customer().has_value(); }
  QString customerName() const;
  // Opens the customer picker with the attached customer marked; a
  // customer picked there is attached to the sale.
  Q_INVOKABLE void openCustomerPicker();
  // Detaches the customer from the sale.
  Q_INVOKABLE void clearCustomer() { setSelectedCustomer(std::nullopt); }
  // Whether the signed-in user holds `key` (false when nobody is).
  Q_INVOKABLE bool allowed(const QString& key) const;

  Q_INVOKABLE void clearPayments();
  // Records a payment; an amount of 0 or less records nothing.
  Q_INVOKABLE void addPayment(const QString& type, const QString& name, double amount);

  // The tax of a line with the session store's rate and type (0 without a
  // store).
  double lineTax(int64_t quantity, double unitPrice) const;

  const CartTotals& totals() const { return totals_; }
  double subtotal() const { return totals_.subtotal; }
  double itemDiscountTotal() const { return totals_.itemDiscountTotal; }
  double cartDiscount() const { return totals_.cartDiscount; }
  double taxTotal() const { return totals_.taxTotal; }
  double total() const { return totals_.total; }
  double paidAmount() const { return totals_.paidAmount; }
  double balanceDue() const { return totals_.balanceDue; }

  // Checkout. Gives none at once, changing and showing nothing, while a
  // checkout runs, when the cart is empty or when balanceDue is above
  // 0.01. Otherwise stores the sale with its stock taken off, all or
  // nothing (durably), then sets lastSale and gives the sale. The session
  // must hold the user, store, open shift and terminal; any failure shows
  // "common.error_occurred", stores nothing and gives none. Once the sale is
  // stored it is kept until clearCart and the cart is locked (saleStored):
  // a later call stores no new sale and
  // gives that sale.
  QCoro::Task<std::optional<Sale>> completeSale(double amountReceived, double change);

  bool saleStored() const;
  // True when the cart may change; otherwise shows "pos.sale_locked".
  bool acceptsCartChange();

  bool isProcessing() const { return isProcessing_; }
  // The sale-complete view's print: isPrinting is set while the receipt of
  // `sale` prints through PosServices::printReceipt; a failure the printer
  // throws shows "common.error_occurred". A print asked for while one runs
  // does nothing; once it ended, printing again prints another copy.
  QCoro::Task<void> printSaleReceipt(Sale sale);
  // printSaleReceipt of lastSale; nothing without one.
  Q_INVOKABLE void printLastSale();

  bool isPrinting() const { return isPrinting_; }
  void setPrinting(bool printing);
  const std::optional<Sale>& lastSale() const { return lastSale_; }
  bool hasLastSale() const { return lastSale_.has_value(); }
  QString lastSaleNumber() const;
  double lastSaleTotal() const { return lastSale_ ? lastSale_->total : 0.0; }

 signals:
  void totalsChanged();
  void discountChanged();
  void selectedCustomerChanged();
  void productsChanged();
  void categoriesChanged();
  void searchQueryChanged(const QString& text);
  void selectedCategoryIdChanged();
  void isLoadingChanged();
  void isProcessingChanged();
  void isPrintingChanged();
  void lastSaleChanged();
  void saleStoredChanged();
  // The session's store changed (tax name, currency).
  void storeChanged();
  // The hidden barcode field should be emptied and focused again.
  void barcodeFieldReset();

 private:
  TaxSettings taxSettings() const;
  std::optional<CheckoutContext> checkoutContext() const;
  void updateTotals();
  void setLoading(bool loading);
  void setProcessing(bool processing);
  void setLastSale(std::optional<Sale> sale);
  void notify(SnackType type, const char* key);
  QString selectedCategoryIdText() const;
  void setSelectedCategoryIdText(const QString& id);

  SessionController* session_;
  PosRecords records_;
  std::function<void(SnackType, const QString&)> notify_;
  RandomSource random_;
  ReceiptPrinter printReceipt_;
  std::function<QCoro::Task<bool>()> confirmClearCart_;
  Debouncer* searchDebouncer_ = nullptr;

  Cart cart_;
  CartModel* cartModel_;
  ProductListModel* productModel_;
  CategoryListModel* categoryModel_;
  PosDialogs* dialogs_;
  CustomerPicker* customerPicker_;
  CartTotals totals_;
  int cartCount_ = 0;
  std::shared_ptr<Checkout> checkout_;
  std::optional<Sale> lastSale_;
  bool isProcessing_ = false;
  bool isPrinting_ = false;

  std::vector<Category> categories_;
  QString searchQuery_;
  std::optional<std::string> selectedCategoryId_;
  bool isLoading_ = false;
  int productLoads_ = 0;  // loads started; only the latest publishes
  bool stopped_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_POS_POS_CONTROLLER_H_
