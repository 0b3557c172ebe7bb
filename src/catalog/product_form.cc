#include "catalog/product_form.h"

#include <QPointer>
#include <QStringList>

#include <cmath>

#include "app/core/ui_text.h"
#include "catalog/catalog_log.h"
#include "catalog/products_controller.h"
#include "data/storage_service.h"
#include "ui/amount_text.h"
#include "ui/money.h"
#include "ui/units.h"

namespace sorvanta {
namespace {

QString amountCharacters(const QString& text) {
  return QString::fromStdString(keepAmountCharacters(text.toStdString()));
}

// keepAmountCharacters keeping a minus sign too, so that "-3.50" is
// refused with the price's message rather than taken as 3.50.
QString priceCharacters(const QString& text) {
  QString kept;
  for (const QChar c : text) {
    if (c == u'-' || (c >= u'0' && c <= u'9')) {
      kept += c;
    } else if (c.unicode() < 0x80 && isDecimalSeparator(static_cast<char>(c.unicode()))) {
      kept += u'.';
    }
  }
  return kept;
}

std::optional<std::string> trimmedOrNone(const FormField* field) {
  const QString text = field->trimmed();
  if (text.isEmpty()) return std::nullopt;
  return text.toStdString();
}

// Rounded as money texts are (ui/money.h), so the editor shows what the
// product list shows: 2.675 -> "2.68", 1.005 -> "1.01".
QString twoDecimals(double amount) { return QString::fromStdString(fixedDecimalsText(amount, 2)); }

}  // namespace

ProductForm::ProductForm(ProductsController* controller, QObject* parent)
    : FormState(parent),
      controller_(controller),
      name_(new FormField(FormField::Recheck::kAfterSubmit, this)),
      price_(new FormField(FormField::Recheck::kAfterSubmit, this)),
      cost_(new FormField(FormField::Recheck::kOnSubmit, this)),
      stock_(new FormField(FormField::Recheck::kOnSubmit, this)),
      barcode_(new FormField(FormField::Recheck::kOnSubmit, this)),
      sku_(new FormField(FormField::Recheck::kOnSubmit, this)),
      description_(new FormField(FormField::Recheck::kOnSubmit, this)),
      palette_(new PaletteModel(this)),
      soldByChoices_(new ChoiceListModel(
          {{int(SoldBy::each), QStringLiteral("product.sold_by_each")},
           {int(SoldBy::fraction), QStringLiteral("product.sold_by_fraction")}},
          this)),
      unitChoices_(new ChoiceListModel(
          {{int(UnitDisplay::kg), QString::fromUtf8(unitDisplayLabelKey(UnitDisplay::kg))},
           {int(UnitDisplay::meter), QString::fromUtf8(unitDisplayLabelKey(UnitDisplay::meter))},
           {int(UnitDisplay::liter), QString::fromUtf8(unitDisplayLabelKey(UnitDisplay::liter))},
           {int(UnitDisplay::unit), QString::fromUtf8(unitDisplayLabelKey(UnitDisplay::unit))}},
          this)) {
  barcodeCheck_ = new Debouncer([this](const QString&) { checkBarcode(); }, nullptr, this);
  connect(barcode_, &FormField::textChanged, this,
          [this] { barcodeCheck_->changed(barcode_->text()); });
  name_->setValidator(validateName);
  price_->setValidator(validatePrice);
  price_->setFilter(priceCharacters);
  cost_->setFilter(amountCharacters);
  applyStockFilter();
}

void ProductForm::openFor(std::optional<Item> product) {
  pending_ = std::move(product);
  openForm();
}

QString ProductForm::validateName(const QString& text) {
  return text.trimmed().isEmpty() ? QStringLiteral("product.validation.name_required")
                                  : QString();
}

QString ProductForm::validatePrice(const QString& text) {
  if (text.trimmed().isEmpty()) return QStringLiteral("product.validation.price_required");
  if (!readAmountText(text.toStdString())) return QStringLiteral("product.validation.price_invalid");
  return QString();
}

void ProductForm::applyStockFilter() {
  const bool decimal = fractional();
  stock_->setFilter([decimal](const QString& text) {
    return QString::fromStdString(keepQuantityText(text.toStdString(), decimal));
  });
}

void ProductForm::prepare() {
  product_ = std::move(pending_);
  pending_.reset();
  const Item* p = product_ ? &*product_ : nullptr;
  soldBy_ = p ? p->soldBy : SoldBy::each;
  unit_ = p && p->unitDisplay ? *p->unitDisplay : UnitDisplay::kg;
  applyStockFilter();
  name_->reset(p ? QString::fromStdString(p->name) : QString());
  openedPrice_ = p ? twoDecimals(p->price) : QString();
  openedCost_ = p ? twoDecimals(p->cost) : QString();
  price_->reset(openedPrice_);
  cost_->reset(openedCost_);
  QString stockText;
  if (p) {
    stockText = isFractional(*p)
                    ? QString::fromStdString(trimDecimals3Text(
                          double(p->stock) / double(unitScale(p->unitDisplay))))
                    : QString::number(p->stock);
  }
  stock_->reset(stockText);
  barcode_->reset(p && p->barcode ? QString::fromStdString(*p->barcode) : QString());
  sku_->reset(p && p->sku ? QString::fromStdString(*p->sku) : QString());
  description_->reset(p && p->description ? QString::fromStdString(*p->description) : QString());
  categoryId_ = p && p->categoryId ? QString::fromStdString(*p->categoryId) : QString();
  trackStock_ = p ? p->trackStock : true;
  isActive_ = p ? p->isActive : true;
  isFavorite_ = p ? p->isFavorite : false;
  color_ = p ? p->colorInt : std::nullopt;
  palette_->setChosen(color_);
  imagePath_ = p && p->imagePath ? std::optional<QString>(QString::fromStdString(*p->imagePath))
                                 : std::nullopt;
  imageRemoved_ = false;
  saving_ = false;
  barcodeCheck_->cancel();
  ++barcodeChecks_;
  barcodeWarning_.clear();
  emit changed();
  if (!barcode_->trimmed().isEmpty()) checkBarcode();
}

void ProductForm::release() {
  product_.reset();
  for (FormField* f : {name_, price_, cost_, stock_, barcode_, sku_, description_}) f->reset();
  imagePath_.reset();
  saving_ = false;
  barcodeCheck_->cancel();
  ++barcodeChecks_;
  barcodeWarning_.clear();
  emit changed();
}

QCoro::Task<void> ProductForm::checkBarcode() {
  QPointer<ProductForm> self(this);
  const quint64 check = ++barcodeChecks_;
  const std::string code = barcode_->trimmed().toStdString();
  const std::string own = product_ ? product_->id : std::string();
  const auto lookUp = controller_->records().withBarcode;
  QStringList holders;
  if (!code.empty() && lookUp) {
    try {
      const std::vector<Item> found = co_await lookUp(code);
      for (const Item& item : found) {
        if (item.id != own) holders.append(QString::fromStdString(item.name));
      }
    } catch (const std::exception& e) {
      qCDebug(lcCatalog).noquote() << "ProductForm.checkBarcode() -> error:" << e.what();
    }
  }
  if (!self || check != barcodeChecks_) co_return;
  const QString warning =
      holders.isEmpty()
          ? QString()
          : uiTextWith(QStringLiteral("product.barcode_in_use"),
                       {{QStringLiteral("names"), holders.join(QStringLiteral(", "))}});
  if (warning == barcodeWarning_) co_return;
  barcodeWarning_ = warning;
  emit changed();
}

QUrl ProductForm::imageUrl() const {
  if (!imagePath_) return {};
  return QUrl::fromLocalFile(StorageService::resolvePath(*imagePath_));
}

QString ProductForm::amountPrefix() const {
  if (fractional()) return QString();
  const CurrencyFormat currency = controller_->currency();
  if (currency.symbol.empty() || isSymbolAfterAmountFor(currency.code)) return QString();
  return QString::fromStdString(currency.symbol) + QLatin1Char(' ');
}

QString ProductForm::amountSuffix() const {
  if (fractional()) return QString::fromUtf8(unitSuffix(unit_));
  const CurrencyFormat currency = controller_->currency();
  if (currency.symbol.empty() || !isSymbolAfterAmountFor(currency.code)) return QString();
  return QLatin1Char(' ') + QString::fromStdString(currency.symbol);
}

QString ProductForm::stockSuffix() const {
  return fractional() ? QString::fromUtf8(unitSuffix(unit_)) : QString();
}

void ProductForm::setCategoryId(const QString& id) {
  if (id == categoryId_) return;
  categoryId_ = id;
  emit changed();
}

void ProductForm::setTrackStock(bool on) {
  if (on == trackStock_) return;
  trackStock_ = on;
  emit changed();
}

void ProductForm::setSoldBy(int soldBy) {
  if (soldBy != int(SoldBy::each) && soldBy != int(SoldBy::fraction)) return;
  if (soldBy == soldByValue()) return;
  soldBy_ = static_cast<SoldBy>(soldBy);
  applyStockFilter();
  emit changed();
}

void ProductForm::setUnit(int unit) {
  if (unit < int(UnitDisplay::kg) || unit > int(UnitDisplay::unit) || unit == unitValue()) return;
  unit_ = static_cast<UnitDisplay>(unit);
  emit changed();
}

void ProductForm::setActive(bool on) {
  if (on == isActive_) return;
  isActive_ = on;
  emit changed();
}

void ProductForm::setFavorite(bool on) {
  if (on == isFavorite_) return;
  isFavorite_ = on;
  emit changed();
}

void ProductForm::chooseColor(qint64 value) {
  if (value < 0 || value > 0xFFFFFFFFLL) return;
  color_ = colorToInt(colorFromInt(value));
  palette_->setChosen(color_);
  emit changed();
}

void ProductForm::clearColor() {
  color_.reset();
  palette_->setChosen(std::nullopt);
  emit changed();
}

void ProductForm::setImage(const QString& path) {
  if (path.isEmpty()) return;
  imagePath_ = path;
  imageRemoved_ = false;
  emit changed();
}

void ProductForm::removeImage() {
  imagePath_.reset();
  imageRemoved_ = true;
  emit changed();
}

ProductValues ProductForm::values() const {
  ProductValues v;
  v.name = name_->trimmed().toStdString();
  // A price or cost the user left as it opened keeps the stored value,
  // which may hold more decimals than the two shown.
  v.price = product_ && price_->text() == openedPrice_ ? product_->price
                                                        : amountOrZero(price_->text().toStdString());
  v.cost = product_ && cost_->text() == openedCost_ ? product_->cost
                                                     : amountOrZero(cost_->text().toStdString());
  v.stock = fractional() ? toBaseUnits(stock_->text().toStdString(), unit_)
                         : parseWholeQuantity(stock_->text().toStdString());
  v.barcode = trimmedOrNone(barcode_);
  v.sku = trimmedOrNone(sku_);
  v.description = trimmedOrNone(description_);
  v.colorInt = color_;
  v.categoryId = categoryId_.isEmpty() ? std::nullopt
                                       : std::optional<std::string>(categoryId_.toStdString());
  v.trackStock = trackStock_;
  v.soldBy = soldBy_;
  v.unitDisplay = fractional() ? std::optional<UnitDisplay>(unit_) : std::nullopt;
  v.isActive = isActive_;
  v.isFavorite = isFavorite_;
  v.imagePath = imagePath_;
  v.imageRemoved = imageRemoved_;
  return v;
}

bool ProductForm::validate() {
  const bool nameOk = name_->validate();
  const bool priceOk = price_->validate();
  return nameOk && priceOk;
}

QCoro::Task<bool> ProductForm::submit() {
  if (!isOpen() || saving_ || !validate()) co_return false;
  const Opening opening = this->opening();
  saving_ = true;
  emit changed();
  const bool saved = co_await controller_->saveProduct(product_, values());
  if (!opening.stillOpen()) co_return saved;
  saving_ = false;
  emit changed();
  closeForm();
  co_return saved;
}

void ProductForm::requestSubmit() { submit(); }

}  // namespace sorvanta
