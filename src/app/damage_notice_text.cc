#include "app/damage_notice_text.h"

#include <QStringList>

#include "app/core/ui_text.h"

namespace sorvanta {
namespace {

QString lineOf(const DamageNotice& notice) {
  const QHash<QString, QString> params = {
      {QStringLiteral("box"), QString::fromStdString(notice.box)},
      {QStringLiteral("count"), QString::number(notice.records)},
      {QStringLiteral("file"), QString::fromStdString(notice.where)}};
  switch (notice.kind) {
    case DamageNotice::Kind::setAside:
      return uiTextWith(notice.where.empty() ? QStringLiteral("damage.set_aside_no_copy")
                                             : QStringLiteral("damage.set_aside"),
                        params);
    case DamageNotice::Kind::lost:
      return uiTextWith(notice.records > 0 ? QStringLiteral("damage.lost")
                                           : QStringLiteral("damage.lost_unknown"),
                        params);
    case DamageNotice::Kind::skipped:
      return uiTextWith(QStringLiteral("damage.skipped"), params);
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
