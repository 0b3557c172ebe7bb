// FormField: one text field of a form dialog: the text the user typed, the
// message shown under it, what the field keeps of a typed text (a filter)
// and the check of its text (a validator). A form holds one per text field
// and hands them to QML, which binds `field.text` and `field.error` and
// writes every edit into `field.text`:
//
//   Q_PROPERTY(sorvanta::FormField* name READ name CONSTANT)
//   name_->setValidator(requiredText("discount.validation.name_required"));
//
// When the message follows the text is the field's Recheck rule:
//   - kOnSubmit: only validate() sets it; an edit leaves it as it is;
//   - kAfterSubmit: once validate() ran, every edit validates again;
//   - kClearOnEdit: an edit that changes the text clears it.
// reset() starts afresh (no message, not validated), as a form's prepare()
// and release() do.
//
// Single-threaded, on the event loop.
#ifndef SORVANTA_APP_CORE_FORM_FIELD_H_
#define SORVANTA_APP_CORE_FORM_FIELD_H_

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>

namespace sorvanta {

class FormField : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by its form")
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  Q_PROPERTY(QString error READ error NOTIFY errorChanged)

 public:
  // The message key for a text, "" when the text passes. The field shows
  // the key's text in the interface language; a text that is no key shows
  // as it is.
  using Validator = std::function<QString(const QString& text)>;
  // What the field keeps of a text the user typed or pasted.
  using Filter = std::function<QString(const QString& text)>;
  enum class Recheck { kOnSubmit, kAfterSubmit, kClearOnEdit };

  explicit FormField(Recheck recheck = Recheck::kOnSubmit, QObject* parent = nullptr);

  void setValidator(Validator validator) { validator_ = std::move(validator); }
  void setFilter(Filter filter) { filter_ = std::move(filter); }

  const QString& text() const { return text_; }
  QString trimmed() const { return text_.trimmed(); }
  const QString& error() const { return error_; }
  bool hasError() const { return !error_.isEmpty(); }

  // The filtered text; nothing happens when it is the text held already,
  // except that textChanged is sent when the filter dropped part of
  // `text`, so a view that shows the typed text shows the held one again.
  void setText(const QString& text);

  // Sets the message from the validator (none without one); true when the
  // text passes. The field counts as validated from then on.
  bool validate();
  // Validates again when validate() has run since the last reset(): what a
  // form calls when a value the validator reads (another field, a choice)
  // changed.
  void recheck();
  // Shows the text of `key` as the field's message, for a check the
  // validator cannot make (a phone another record holds). The field counts
  // as validated: its Recheck rule decides when an edit replaces it.
  void refuse(const QString& key);
  // `text` as it is (unfiltered), no message, not validated.
  void reset(const QString& text = QString());

 signals:
  void textChanged();
  void errorChanged();

 private:
  void setError(const QString& error);

  Recheck recheck_;
  Validator validator_;
  Filter filter_;
  QString text_;
  QString error_;
  bool validated_ = false;
};

// A validator that refuses an empty or all-blank text with `key`.
FormField::Validator requiredText(const char* key);

// A filter that keeps the digits 0 to 9 only.
QString digitsOnly(const QString& text);

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_FORM_FIELD_H_
