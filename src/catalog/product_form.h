// ProductForm: the state of the product editor, for a new product or the
// one being edited: its text fields, pickers, switches, colour and picture,
// and the saving flag. The field messages show after a refused save and
// follow every edit from then on.
//
// Amounts take "." or "," as the decimal point in every language and show
// it as ".": the price and cost fields keep only digits and separators
// (the price a minus sign too, which its check refuses); the opening stock
// keeps digits and one separator for a product sold by fraction, digits
// only otherwise, at most kMaxQuantityLength characters so that it fits
// the stock's range. values() reads the form as the save stores it; an
// edited product's price and cost, shown with two decimals, keep their
// stored value unless their text was changed.
//
// The colour and the picture change only when the user picks another, so
// an off-palette colour and an untouched picture are saved back as they
// are.
//
// A barcode that other products already carry is named under the field
// (barcodeWarning) once the text has rested for 300 ms, and when the
// editor opens on a product that has one; saving stays possible, as a code
// may be shared.
#ifndef SORVANTA_CATALOG_PRODUCT_FORM_H_
#define SORVANTA_CATALOG_PRODUCT_FORM_H_

#include <QString>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <cstdint>
#include <optional>

#include "app/core/debounce.h"
#include "app/core/form_field.h"
#include "app/core/form_state.h"
#include "catalog/color_palette.h"
#include "catalog/product_table_model.h"
#include "catalog/product_values.h"
#include "data/catalog_records.h"

namespace sorvanta {

class ProductsController;

class ProductForm : public sorvanta::FormState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the products controller")
  Q_PROPERTY(bool editing READ editing NOTIFY changed)
  Q_PROPERTY(sorvanta::FormField* name READ name CONSTANT)
  Q_PROPERTY(sorvanta::FormField* price READ price CONSTANT)
  Q_PROPERTY(sorvanta::FormField* cost READ cost CONSTANT)
  Q_PROPERTY(sorvanta::FormField* stock READ stock CONSTANT)
  Q_PROPERTY(sorvanta::FormField* barcode READ barcode CONSTANT)
  Q_PROPERTY(sorvanta::FormField* sku READ sku CONSTANT)
  Q_PROPERTY(sorvanta::FormField* description READ description CONSTANT)
  Q_PROPERTY(QString categoryId READ categoryId WRITE setCategoryId NOTIFY changed)
  Q_PROPERTY(bool trackStock READ trackStock WRITE setTrackStock NOTIFY changed)
  // SoldBy and UnitDisplay as ints (each 0, fraction 1; kg 0 ... unit 3).
  Q_PROPERTY(int soldBy READ soldByValue WRITE setSoldBy NOTIFY changed)
  Q_PROPERTY(int unit READ unitValue WRITE setUnit NOTIFY changed)
  Q_PROPERTY(bool fractional READ fractional NOTIFY changed)
  Q_PROPERTY(bool isActive READ isActive WRITE setActive NOTIFY changed)
  Q_PROPERTY(bool isFavorite READ isFavorite WRITE setFavorite NOTIFY changed)
  Q_PROPERTY(bool hasColor READ hasColor NOTIFY changed)
  Q_PROPERTY(qint64 colorValue READ colorValue NOTIFY changed)
  Q_PROPERTY(QColor color READ color NOTIFY changed)
  Q_PROPERTY(sorvanta::PaletteModel* palette READ palette CONSTANT)
  Q_PROPERTY(bool hasImage READ hasImage NOTIFY changed)
  Q_PROPERTY(QUrl imageUrl READ imageUrl NOTIFY changed)
  // The price and cost fields' affixes: the currency symbol and a blank
  // (before, or after for the currencies written after the amount) for a
  // product sold as whole items; the unit's suffix after the amount for
  // one sold by fraction.
  Q_PROPERTY(QString amountPrefix READ amountPrefix NOTIFY changed)
  Q_PROPERTY(QString amountSuffix READ amountSuffix NOTIFY changed)
  // The opening stock: shown when creating with tracking on; its suffix is
  // the unit's for a product sold by fraction.
  Q_PROPERTY(bool showsStock READ showsStock NOTIFY changed)
  Q_PROPERTY(QString stockSuffix READ stockSuffix NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  // "" or "product.barcode_in_use" naming the other products with the code.
  Q_PROPERTY(QString barcodeWarning READ barcodeWarning NOTIFY changed)
  Q_PROPERTY(sorvanta::ChoiceListModel* soldByChoices READ soldByChoices CONSTANT)
  Q_PROPERTY(sorvanta::ChoiceListModel* unitChoices READ unitChoices CONSTANT)

 public:
  explicit ProductForm(ProductsController* controller, QObject* parent = nullptr);

  void openFor(std::optional<Item> product);

  // The message keys, "" when the text passes.
  static QString validateName(const QString& text);
  static QString validatePrice(const QString& text);

  bool editing() const { return product_.has_value(); }
  FormField* name() const { return name_; }
  FormField* price() const { return price_; }
  FormField* cost() const { return cost_; }
  FormField* stock() const { return stock_; }
  FormField* barcode() const { return barcode_; }
  FormField* sku() const { return sku_; }
  FormField* description() const { return description_; }
  QString categoryId() const { return categoryId_; }
  bool trackStock() const { return trackStock_; }
  SoldBy soldBy() const { return soldBy_; }
  int soldByValue() const { return static_cast<int>(soldBy_); }
  UnitDisplay unit() const { return unit_; }
  int unitValue() const { return static_cast<int>(unit_); }
  bool fractional() const { return soldBy_ == SoldBy::fraction; }
  bool isActive() const { return isActive_; }
  bool isFavorite() const { return isFavorite_; }
  bool hasColor() const { return color_.has_value(); }
  qint64 colorValue() const { return color_.value_or(0); }
  QColor color() const { return color_ ? colorFromInt(*color_) : QColor(); }
  PaletteModel* palette() const { return palette_; }
  bool hasImage() const { return imagePath_.has_value(); }
  const std::optional<QString>& imagePath() const { return imagePath_; }
  bool imageRemoved() const { return imageRemoved_; }
  QUrl imageUrl() const;
  QString amountPrefix() const;
  QString amountSuffix() const;
  bool showsStock() const { return !editing() && trackStock_; }
  QString stockSuffix() const;
  bool saving() const { return saving_; }
  const QString& barcodeWarning() const { return barcodeWarning_; }
  ChoiceListModel* soldByChoices() const { return soldByChoices_; }
  ChoiceListModel* unitChoices() const { return unitChoices_; }

  void setCategoryId(const QString& id);
  void setTrackStock(bool on);
  void setSoldBy(int soldBy);
  void setUnit(int unit);
  void setActive(bool on);
  void setFavorite(bool on);

  // A palette swatch was tapped, or the no-colour swatch.
  Q_INVOKABLE void chooseColor(qint64 value);
  Q_INVOKABLE void clearColor();
  // A picture was picked and cropped (a local path); the removed mark goes.
  Q_INVOKABLE void setImage(const QString& path);
  // "Remove" under the picture: no picture, marked removed.
  Q_INVOKABLE void removeImage();

  // The form as stored: trimmed texts (none when empty), amounts as
  // numbers (0 when unreadable), the stock in base units of the chosen
  // unit, the unit only when sold by fraction.
  ProductValues values() const;

  // Looks the trimmed barcode up among the stored products and sets
  // barcodeWarning from those other than the one edited; an empty code or
  // a failed look-up warns of nothing. Only the latest check counts.
  QCoro::Task<void> checkBarcode();

  // Sets the name and price messages; true when both pass.
  bool validate();
  // Validates (nothing else happens when that fails), saves through the
  // controller, then closes whatever the outcome.
  QCoro::Task<bool> submit();
  Q_INVOKABLE void requestSubmit();

 signals:
  void changed();

 protected:
  void prepare() override;
  void release() override;

 private:
  void applyStockFilter();

  ProductsController* controller_;
  FormField* name_;
  FormField* price_;
  FormField* cost_;
  FormField* stock_;
  FormField* barcode_;
  FormField* sku_;
  FormField* description_;
  PaletteModel* palette_;
  ChoiceListModel* soldByChoices_;
  ChoiceListModel* unitChoices_;
  std::optional<Item> product_;
  std::optional<Item> pending_;
  QString openedPrice_;  // the texts the price and cost opened with
  QString openedCost_;
  QString categoryId_;
  bool trackStock_ = true;
  SoldBy soldBy_ = SoldBy::each;
  UnitDisplay unit_ = UnitDisplay::kg;
  bool isActive_ = true;
  bool isFavorite_ = false;
  std::optional<int64_t> color_;
  std::optional<QString> imagePath_;
  bool imageRemoved_ = false;
  bool saving_ = false;
  Debouncer* barcodeCheck_;
  QString barcodeWarning_;
  quint64 barcodeChecks_ = 0;  // checks started; only the latest sets the warning
};

}  // namespace sorvanta

#endif  // SORVANTA_CATALOG_PRODUCT_FORM_H_
