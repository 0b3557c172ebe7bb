#ifndef SORVANTA_I18N_TRANSLATION_MAP_H_
#define SORVANTA_I18N_TRANSLATION_MAP_H_

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace sorvanta {

// One language's texts: translation keys in a fixed order, each with its
// display text, and an index for lookups by key.
//
// A map is filled once and then only read; a lookup is one hash access.
struct TranslationMap {
  QList<QPair<QString, QString>> entries;  // key -> text, in file order
  QHash<QString, qsizetype> index;         // key -> position in `entries`

  qsizetype size() const { return entries.size(); }
  bool contains(const QString& key) const { return index.contains(key); }

  // The text of `key`, or nullptr when the map does not hold it. The pointer
  // stays valid as long as the map is not changed.
  const QString* find(const QString& key) const;

  // The text of `key`, or `fallback` when the map does not hold it.
  QString value(const QString& key, const QString& fallback = QString()) const;

  // The keys in map order.
  QStringList keys() const;

  // Appends `key` with `text`. A key that is already held keeps its place
  // and takes the new text.
  void append(const QString& key, const QString& text);

  // Reads a JSON object of key -> text pairs, keeping the order in which the
  // keys are written. Returns false and sets `error` when the bytes are not
  // such an object (a value that is not a text, malformed JSON); `out` is
  // then left empty.
  static bool fromJson(const QByteArray& json, TranslationMap* out, QString* error);
};

}  // namespace sorvanta

#endif  // SORVANTA_I18N_TRANSLATION_MAP_H_
