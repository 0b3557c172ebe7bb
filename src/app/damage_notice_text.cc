#include "app/damage_notice_text.h"

#include <QStringList>

#include "app/core/ui_text.h"

namespace sorvanta {
namespace {

// The key of a line, its singular form for one record.
QString countedKey(const char* key, int64_t records) {
  const QString k = QString::fromLatin1(key);
  return records == 1 ? k + QStringLiteral("_one") : k;
}

QString lineOf(const DamageNotice& notice) {
  const QHash<QString, QString> params = {
      {QStringLiteral("box"), QString::fromStdString(notice.box)},
      {QStringLiteral("count"), QString::number(notice.records)},
      {QStringLiteral("file"), QString::fromStdString(notice.where)}};
  switch (notice.kind) {
    case DamageNotice::Kind::setAside:
      return uiTextWith(
          countedKey(notice.where.empty() ? "damage.set_aside_no_copy" : "damage.set_aside",
                     notice.records),
          params);
    case DamageNotice::Kind::lost:
      return uiTextWith(notice.records > 0 ? countedKey("damage.lost", notice.records)
                                           : QStringLiteral("damage.lost_unknown"),
                        params);
    case DamageNotice::Kind::skipped:
      return uiTextWith(countedKey("damage.skipped", notice.records), params);
  }
  return {};
}

}  // namespace

QString damageNoticeText(const std::vector<DamageNotice>& notices) {
  if (notices.empty()) return {};
  QStringList paragraphs = {uiText(QStringLiteral("damage.intro"))};
  for (const DamageNotice& notice : notices) paragraphs << lineOf(notice);
  return paragraphs.join(QStringLiteral("\n\n"));
}

}  // namespace sorvanta
