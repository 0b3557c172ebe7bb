// A form's text field: what it keeps of a typed text, and when its message
// follows the text, for each of its rules.
#include "app/core/form_field.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/core/ui_text.h"
#include "app/qt_app.h"

namespace sorvanta {
namespace {

const char* kRequired = "discount.validation.name_required";

TEST(FormFieldTest, TheMessageFollowsTheTextByItsRule) {
  testing::qtApp();
  const QString required = uiText(QString::fromLatin1(kRequired));
  struct Case {
    FormField::Recheck rule;
    QString afterBadEdit;   // the message once a bad text replaces a bad one
    QString afterGoodEdit;  // ... once a good text follows
  };
  const Case cases[] = {
      {FormField::Recheck::kOnSubmit, required, required},
      {FormField::Recheck::kAfterSubmit, required, QString()},
      {FormField::Recheck::kClearOnEdit, QString(), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.rule));
    FormField field(c.rule);
    field.setValidator(requiredText(kRequired));
    field.setText(QStringLiteral(" "));
    EXPECT_TRUE(field.error().isEmpty()) << "no message before a submit";
    EXPECT_FALSE(field.validate());
    EXPECT_EQ(field.error(), required);
    field.setText(QStringLiteral("  "));
    EXPECT_EQ(field.error(), c.afterBadEdit);
    field.setText(QStringLiteral("Ana"));
    EXPECT_EQ(field.error(), c.afterGoodEdit);
    EXPECT_TRUE(field.validate());
    EXPECT_TRUE(field.error().isEmpty());

    // A fresh start forgets the submit.
    field.validate();
    field.reset(QStringLiteral(" "));
    EXPECT_TRUE(field.error().isEmpty());
    field.setText(QString());
    EXPECT_TRUE(field.error().isEmpty());
  }
}

TEST(FormFieldTest, KeepsWhatItsFilterKeepsAndTellsTheViewsWhatItHolds) {
  testing::qtApp();
  FormField port;
  port.setFilter(digitsOnly);
  QSignalSpy changed(&port, &FormField::textChanged);
  port.setText(QStringLiteral("91a0-0"));
  EXPECT_EQ(port.text(), QStringLiteral("9100"));
  EXPECT_EQ(changed.count(), 1);
  // The same digits: the text stays, and a view showing what was typed is
  // told to show the held text again.
  port.setText(QStringLiteral("9x1x0x0"));
  EXPECT_EQ(port.text(), QStringLiteral("9100"));
  EXPECT_EQ(changed.count(), 2);
  port.setText(QStringLiteral("9100"));  // what it holds: nothing to tell
  port.reset(QStringLiteral("9100"));
  EXPECT_EQ(changed.count(), 2);

  // A validator's text that is no key shows as it is; recheck() follows a
  // value outside the field once a submit has validated.
  bool strict = false;
  FormField amount(FormField::Recheck::kOnSubmit);
  amount.setValidator([&](const QString&) {
    return strict ? QStringLiteral("Please enter a valid amount") : QString();
  });
  amount.recheck();
  strict = true;
  amount.recheck();
  EXPECT_TRUE(amount.error().isEmpty()) << "not validated yet";
  EXPECT_FALSE(amount.validate());
  EXPECT_EQ(amount.error(), QStringLiteral("Please enter a valid amount"));
  strict = false;
  amount.recheck();
  EXPECT_TRUE(amount.error().isEmpty());
}

}  // namespace
}  // namespace sorvanta
