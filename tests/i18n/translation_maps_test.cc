// The two built-in maps: the same keys in both, and their fixed texts.
#include <QRegularExpression>

#include <tuple>

#include <gtest/gtest.h>

#include "i18n/app_translations.h"

namespace sorvanta {
namespace {

std::string mapText(const QString& s) { return s.toStdString(); }

// Each folder keeps its own texts; merged, both languages hold the same
// keys.
TEST(TranslationMapsTest, BothMapsHoldTheSameKeys) {
  const TranslationMap& en = AppTranslations::enUs();
  const TranslationMap& pt = AppTranslations::ptBr();
  ASSERT_GT(en.size(), 0);
  for (const auto& [one, other, name] :
       {std::tuple{&en, &pt, "pt_br"}, std::tuple{&pt, &en, "en_us"}}) {
    for (const QString& key : one->keys()) {
      EXPECT_TRUE(other->contains(key)) << mapText(key) << " is missing in " << name;
    }
  }
  EXPECT_EQ(en.size(), pt.size());
}

TEST(TranslationMapsTest, EveryTextIsFilledInAndPlaceholdersAgree) {
  const TranslationMap& en = AppTranslations::enUs();
  const TranslationMap& pt = AppTranslations::ptBr();
  static const QRegularExpression placeholder(QStringLiteral("@[A-Za-z]+"));
  auto placeholders = [](const QString& text) {
    QStringList found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) found.append(it.next().captured());
    found.sort();
    found.removeDuplicates();
    return mapText(found.join(u' '));
  };
  for (const auto& [key, enText] : en.entries) {
    const QString ptText = pt.value(key);
    EXPECT_FALSE(enText.trimmed().isEmpty()) << mapText(key);
    EXPECT_FALSE(ptText.trimmed().isEmpty()) << mapText(key);
    EXPECT_NE(mapText(enText), mapText(key));
    EXPECT_EQ(mapText(enText), mapText(enText.trimmed()));
    EXPECT_EQ(mapText(ptText), mapText(ptText.trimmed()));
    // A translation that drops or renames a placeholder would show "@name"
    // to the user or lose the value in one language only.
    EXPECT_EQ(placeholders(enText), placeholders(ptText)) << mapText(key);
  }
}

TEST(TranslationMapsTest, FixedTexts) {
  struct Row {
    const char* key;
    const char* en;
    const char* pt;
  };
  const Row rows[] = {
      {"app.lang_name", "English - (US)", "Português - (BR)"},
      {"setup.step_of", "Step @current of @total", "Etapa @current de @total"},
      {"pos.items", "@count item(s)", "@count item(s)"},
      {"pos.sale_number", "Sale #@number", "Venda #@number"},
      {"product.total_count", "@count products", "@count produtos"},
      {"product.fraction_stock_hint",
       "Enter stock in @baseUnit (1@symbol = @multiplier). E.g: For @amount enter 10 × "
       "@multiplier = @example.",
       "Inserir estoque em @baseUnit (1@symbol = @multiplier). Ex: Para @amount insira 10 × "
       "@multiplier = @example."},
      {"product.export.dialog.subtitle",
       "@count products will be exported to an Excel file with all details and category "
       "names resolved.",
       "@count produtos serão exportados para um arquivo Excel com todos os detalhes e nomes "
       "de categorias resolvidos."},
      {"product.import.success", "@imported imported, @updated updated, @skipped skipped",
       "@imported importados, @updated atualizados, @skipped ignorados"},
      {"product.import.categories_created", "@count new categories created",
       "@count novas categorias criadas"},
      {"category.product_count", "@count products", "@count produtos"},
      {"category.export.dialog.subtitle", "@count categories will be exported to an Excel file.",
       "@count categorias serão exportadas para um arquivo Excel."},
      {"category.import.success", "@imported imported, @updated updated, @skipped skipped",
       "@imported importadas, @updated atualizadas, @skipped ignoradas"},
      {"customer.export.dialog.subtitle", "@count customers will be exported to an Excel file.",
       "@count clientes serão exportados para um arquivo Excel."},
      {"customer.import.success", "@imported imported, @updated updated, @skipped skipped",
       "@imported importados, @updated atualizados, @skipped ignorados"},
      {"inventory.low_stock_threshold", "Low stock (below @count units)",
       "Estoque baixo (abaixo de @count unidades)"},
      {"sale.items_count", "@count items", "@count itens"},
      {"validation.required", "@field is required", "@field é obrigatório"},
      {"validation.min_length", "Must be at least @min characters",
       "Deve ter pelo menos @min caracteres"},
      {"validation.max_length", "Must be at most @max characters",
       "Deve ter no máximo @max caracteres"},
      {"lan.server_running", "Server running on port @port", "Servidor em execução na porta @port"},
      {"lan.server_start_failed",
       "Failed to start server on port @port — the port may already be in use. Please choose a "
       "different port.",
       "Falha ao iniciar o servidor na porta @port — a porta pode já estar em uso. Escolha uma "
       "porta diferente."},
      // Texts that workbooks depend on: sheet names and the yes/no cells.
      {"product.col.sheet_name", "Products", "Produtos"},
      {"category.col.sheet_name", "Categories", "Categorias"},
      {"customer.col.sheet_name", "Customers", "Clientes"},
      {"sale.col.sheet_sales", "Sales", "Vendas"},
      {"sale.col.sheet_items", "Sale Items", "Itens da Venda"},
      {"shift.col.sheet_name", "Shifts", "Turnos"},
      {"product.col.value.yes", "Y", "S"},
      {"product.col.value.no", "N", "N"},
      {"category.col.name", "Name", "Nome"},
      {"category.col.color", "Color", "Cor"},
      {"common.cash", "Cash", "Dinheiro"},
      // The sidebar's role text of a cashier.
      {"common.cashier", "Cashier", "Caixa"},
  };
  for (const Row& row : rows) {
    const QString key = QString::fromUtf8(row.key);
    EXPECT_EQ(mapText(AppTranslations::enUs().value(key)), row.en) << row.key;
    EXPECT_EQ(mapText(AppTranslations::ptBr().value(key)), row.pt) << row.key;
  }
}

TEST(TranslationMapsTest, LanguagesAreRegisteredUnderBareCodesInOrder) {
  EXPECT_EQ(AppTranslations::languageCodes(), QStringList({"en", "pt"}));
  EXPECT_EQ(AppTranslations::forLanguage("en"), &AppTranslations::enUs());
  EXPECT_EQ(AppTranslations::forLanguage("pt"), &AppTranslations::ptBr());
  for (const char* code : {"pt_BR", "en_US", "fr", ""}) {
    EXPECT_EQ(AppTranslations::forLanguage(code), nullptr) << code;
  }
}

TEST(TranslationMapTest, ReadsJsonInWrittenOrderAndRefusesNonTexts) {
  TranslationMap map;
  QString error;
  ASSERT_TRUE(TranslationMap::fromJson(R"({"b.x": "B", "a.y": "A", "c": "Ç"})", &map, &error));
  EXPECT_EQ(map.keys(), QStringList({"b.x", "a.y", "c"}));
  EXPECT_EQ(map.value("c"), QStringLiteral("Ç"));
  EXPECT_EQ(map.value("missing", "fallback"), QStringLiteral("fallback"));
  EXPECT_EQ(map.find("missing"), nullptr);

  for (const char* bad : {R"({"a": 1})", R"(["a"])", R"({"a": "x")", ""}) {
    EXPECT_FALSE(TranslationMap::fromJson(bad, &map, &error)) << bad;
    EXPECT_EQ(map.size(), 0) << bad;
    EXPECT_FALSE(error.isEmpty()) << bad;
  }
}

}  // namespace
}  // namespace sorvanta
