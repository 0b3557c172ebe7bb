// The lookups every screen uses: translate and translateWith.
#include <gtest/gtest.h>

#include "i18n/translate.h"

namespace sorvanta {
namespace {

std::string str(const QString& s) { return s.toStdString(); }

TEST(TranslateTest, LooksUpCurrentLanguageThenPortugueseThenTheKey) {
  struct Case {
    const char* language;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"pt", "auth.logout_confirm", "Tem certeza de que deseja sair?"},
      {"en", "auth.logout_confirm", "Are you sure you want to logout?"},
      // A locale with a country finds its language's bare map.
      {"en_US", "common.cancel", "Cancel"},
      {"en-GB", "common.cancel", "Cancel"},
      {"pt_BR", "common.cancel", "Cancelar"},
      // A language without a map falls back to Portuguese.
      {"fr", "common.cancel", "Cancelar"},
      {"fr_FR", "common.cancel", "Cancelar"},
      // A key in neither map is shown as it is, in every language.
      {"pt", "CANCEL", "CANCEL"},
      {"en", "CANCEL", "CANCEL"},
      {"fr", "no.such_key", "no.such_key"},
      // No current locale: the key itself.
      {"", "common.cancel", "common.cancel"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(str(translate(c.key, c.language)), c.expected) << c.language << " " << c.key;
  }
}

TEST(TranslateTest, SameKeyFollowsTheLanguage) {
  EXPECT_EQ(str(translate("lan.setup_title", "pt")), "Configuração de Rede");
  EXPECT_EQ(str(translate("lan.setup_title", "en")), "Network Setup");
  EXPECT_EQ(str(translate("lan.setup_title", "pt")), "Configuração de Rede");
}

TEST(TranslateWithTest, FillsPlaceholders) {
  struct Case {
    const char* language;
    const char* key;
    QHash<QString, QString> params;
    const char* expected;
  };
  const Case cases[] = {
      {"en", "pos.items", {{"count", "3"}}, "3 item(s)"},
      {"pt", "pos.sale_number", {{"number", "0042"}}, "Venda #0042"},
      {"en", "product.import.success",
       {{"imported", "3"}, {"updated", "2"}, {"skipped", "1"}},
       "3 imported, 2 updated, 1 skipped"},
      {"en", "lan.server_start_failed", {{"port", "8080"}},
       "Failed to start server on port 8080 — the port may already be in use. Please choose a "
       "different port."},
      // The same placeholder twice, and "1@symbol" right after a digit.
      {"en", "product.fraction_stock_hint",
       {{"baseUnit", "grams"}, {"symbol", "kg"}, {"multiplier", "1000"}, {"amount", "10kg"},
        {"example", "10000"}},
       "Enter stock in grams (1kg = 1000). E.g: For 10kg enter 10 × 1000 = 10000."},
      // A placeholder without a value stays; a value without a placeholder does nothing.
      {"en", "setup.step_of", {{"current", "2"}, {"unused", "x"}}, "Step 2 of @total"},
      {"en", "setup.step_of", {}, "Step @current of @total"},
      // A missing key is returned as it is, placeholders and all.
      {"en", "no.such @count", {{"count", "5"}}, "no.such 5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(str(translateWith(c.key, c.language, c.params)), c.expected) << c.key;
  }
}

TEST(TranslateWithTest, NamesMatchWholeAndValuesAreNotFilledAgain) {
  // "@count" must not eat the start of "@countx"; a value holding "@total"
  // (a customer's name, say) is shown as typed.
  EXPECT_EQ(str(translateWith("@countx @count @count.", "en", {{"count", "7"}})),
            "@countx 7 7.");
  EXPECT_EQ(str(translateWith("setup.step_of", "en", {{"current", "@total"}, {"total", "3"}})),
            "Step @total of 3");
  EXPECT_EQ(str(translateWith("a @ b @@count", "en", {{"count", "1"}})), "a @ b @1");
}

}  // namespace
}  // namespace sorvanta
