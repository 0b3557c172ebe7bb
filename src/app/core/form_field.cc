#include "app/core/form_field.h"

#include "app/core/ui_text.h"

namespace sorvanta {

FormField::FormField(Recheck recheck, QObject* parent) : QObject(parent), recheck_(recheck) {}

void FormField::setText(const QString& text) {
  const QString kept = filter_ ? filter_(text) : text;
  if (kept == text_) {
    if (kept != text) emit textChanged();
    return;
  }
  text_ = kept;
  emit textChanged();
  switch (recheck_) {
    case Recheck::kOnSubmit:
      break;
    case Recheck::kAfterSubmit:
      recheck();
      break;
    case Recheck::kClearOnEdit:
      setError(QString());
      break;
  }
}

bool FormField::validate() {
  validated_ = true;
  const QString key = validator_ ? validator_(text_) : QString();
  setError(key.isEmpty() ? QString() : uiText(key));
  return key.isEmpty();
}

void FormField::recheck() {
  if (validated_) validate();
}

void FormField::refuse(const QString& key) {
  validated_ = true;
  setError(uiText(key));
}

void FormField::reset(const QString& text) {
  validated_ = false;
  if (text != text_) {
    text_ = text;
    emit textChanged();
  }
  setError(QString());
}

void FormField::setError(const QString& error) {
  if (error == error_) return;
  error_ = error;
  emit errorChanged();
}

FormField::Validator requiredText(const char* key) {
  return [key](const QString& text) {
    return text.trimmed().isEmpty() ? QString::fromLatin1(key) : QString();
  };
}

QString digitsOnly(const QString& text) {
  QString digits;
  for (QChar c : text) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
  }
  return digits;
}

}  // namespace sorvanta
