// What the shared QML parts and pages call for texts and rules that live in
// C++: money, quantities and dates, the keypad's key rule, the stock
// badge's look, and placeholders. QML reads it as the singleton UiFormat.
//
// It reads no session and no settings: whoever owns it passes in the
// currency of the store, the interface language and the store's logo, and
// `revision` changes with each of them, so a binding that passes it along
// re-runs. Money texts follow ui/money.h.
#ifndef SORVANTA_UI_UI_FORMAT_H_
#define SORVANTA_UI_UI_FORMAT_H_

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace sorvanta {

class UiFormat : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
  Q_PROPERTY(bool symbolAfterAmount READ symbolAfterAmount NOTIFY revisionChanged)
  Q_PROPERTY(QString currencySymbolPrefix READ currencySymbolPrefix NOTIFY revisionChanged)
  Q_PROPERTY(int currencyDecimals READ currencyDecimals NOTIFY revisionChanged)
  // The interface language ("pt", "en").
  Q_PROPERTY(QString localeCode READ localeCode NOTIFY revisionChanged)
  // file: URL of the store's logo, or an empty URL.
  Q_PROPERTY(QUrl storeLogoUrl READ storeLogoUrl NOTIFY revisionChanged)

 public:
  // Starts with no currency (code and symbol ""), "pt" and no logo.
  explicit UiFormat(QObject* parent);
  ~UiFormat() override;

  // The newest instance alive, or nullptr; QML reads this one.
  static UiFormat* instance();
  static UiFormat* create(QQmlEngine*, QJSEngine*);

  // Each setter that changes something bumps the revision.
  void setCurrency(const QString& code, const QString& symbol);
  void setLocale(const QString& localeCode);
  void setStoreLogoUrl(const QUrl& url);

  int revision() const { return revision_; }
  const QString& localeCode() const { return locale_; }
  bool symbolAfterAmount() const;
  // The currency symbol and one blank: the prefix of money fields.
  QString currencySymbolPrefix() const;
  int currencyDecimals() const;
  QUrl storeLogoUrl() const { return storeLogoUrl_; }

  Q_INVOKABLE QString money(double amount) const;
  // `unit` is a UnitDisplay name ("kg", "meter", "liter", "unit").
  Q_INVOKABLE QString quantity(const QString& unit, qint64 storedQuantity) const;
  Q_INVOKABLE QString dateTime(const QDateTime& dateTime) const;
  Q_INVOKABLE QString date(const QDate& date) const;
  Q_INVOKABLE QString trimDecimals3(double value) const;

  // The keypad: {text, replaceOnNextKey} after a digit or point key.
  Q_INVOKABLE QVariantMap keypadPress(const QString& text, const QString& key,
                                      int decimals, int maxLength,
                                      bool replaceOnNextKey) const;
  Q_INVOKABLE QString keypadBackspace(const QString& text) const;

  // {chip, text, color} of a product given in its map form (trackStock,
  // stock, soldBy, unitDisplay).
  Q_INVOKABLE QVariantMap stockBadge(const QVariantMap& product) const;

  // `text` with every "@name" of `params` replaced by its value, for texts
  // from qsTr() (which QML re-translates when the language changes).
  Q_INVOKABLE QString fill(const QString& text, const QVariantMap& params) const;

 signals:
  void revisionChanged();

 private:
  void bump();

  int revision_ = 0;
  QString currencyCode_;
  QString currencySymbol_;
  QString locale_ = QStringLiteral("pt");
  QUrl storeLogoUrl_;
};

}  // namespace sorvanta

#endif  // SORVANTA_UI_UI_FORMAT_H_
