// The text of the damage notice the owner reads at sign-in: one paragraph
// per pending notice (DamageNotices), naming the box, how many records and
// where they were kept, in the interface language.
#ifndef SORVANTA_APP_DAMAGE_NOTICE_TEXT_H_
#define SORVANTA_APP_DAMAGE_NOTICE_TEXT_H_

#include <QString>

#include <vector>

#include "data/damage_notices.h"

namespace sorvanta {

// Empty for no notices.
QString damageNoticeText(const std::vector<DamageNotice>& notices);

}  // namespace sorvanta

#endif  // SORVANTA_APP_DAMAGE_NOTICE_TEXT_H_
