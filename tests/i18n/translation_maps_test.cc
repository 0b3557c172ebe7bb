// The two built-in maps: their keys, in order, and their fixed texts.
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "i18n/app_translations.h"

namespace sorvanta {
namespace {

struct KeyGroup {
  const char* group;
  int count;
  const char* names;  // the names after "group.", separated by ", "
};

// Every key, grouped by its first segment, in the order both maps hold them.
const KeyGroup kGroups[] = {
    {"app", 4,
     "lang_name, name, support_email, short_description"},
    {"common", 75,
     "new, add, edit, delete, remove, save, cancel, confirm, actions, search, close, "
     "back, next, skip, retry, yes, no, ok, cash, default, apply, clear, select, view, "
     "view_all, view_details, loading, processing, please_wait, no_data, no_results, "
     "required_field, get_started, about_us, error_occurred, adjust, movements, "
     "more_options, export_excel, export_pdf, coming_soon, owner, admin, manager, "
     "cashier, success, error, warning, info, active, inactive, activate, deactivate, "
     "pending, status, all, photo, gallery, camera, crop_image, done, rotate_left, "
     "rotate_right, today, yesterday, this_week, this_month, date, from, to, by, "
     "delete_confirm_title, delete_confirm_message, image_unreadable, image_too_large"},
    {"setup", 32,
     "title, welcome, welcome_desc, store_info, store_name, store_name_hint, store_phone, "
     "store_phone_hint, store_address, store_address_hint, country, select_country, "
     "validation.country_required, owner_account, owner_account_desc, owner_name, "
     "owner_name_hint, owner_email, owner_email_hint, create_pin, create_pin_desc, "
     "confirm_pin, pin_mismatch, complete, complete_desc, go_to_dashboard, step_of, "
     "validation.store_name_required, validation.owner_name_required, "
     "validation.pin_required, validation.pin_length, validation.pin_digits_only"},
    {"auth", 10,
     "login, logout, enter_pin, pin_placeholder, invalid_pin, account_inactive, "
     "welcome_back, sign_in_desc, logout_confirm, switch_user"},
    {"nav", 16,
     "dashboard, pos, products, categories, customers, sales_history, inventory, staff, "
     "shifts, discounts, reports, settings, settings_group, system, business, "
     "payment_methods"},
    {"home", 14,
     "title, todays_sales, total_products, low_stock_alerts, active_shift, "
     "no_active_shift, quick_actions, new_sale, add_product, open_shift, recent_sales, "
     "low_stock_products, no_recent_sales, no_low_stock"},
    {"pos", 63,
     "title, search_products, all_categories, cart, cart_empty, cart_empty_desc, items, "
     "item, qty, subtotal, discount, tax, total, charge, clear_cart, clear_cart_confirm, "
     "add_note, add_discount, remove_item, quantity, no_products, no_products_desc, "
     "out_of_stock, no_shift_warning, no_shift_warning_desc, customer, add_customer, "
     "select_customer, remove_customer, no_customers, walk_in, item_discount, "
     "item_discount_hint, enter_weight, weight_hint, enter_quantity, inline_item, "
     "inline_item_title, inline_item_subtitle, inline_item_name, inline_item_price, "
     "inline_item_price_hint, inline_item_save, barcode_not_found, payment, "
     "payment_method, amount_due, amount_tendered, change, cash, card, other, "
     "split_payment, remaining, complete_sale, insufficient_amount, receipt, "
     "print_receipt, sale_complete, sale_number, new_sale_btn, served_by, thank_you"},
    {"product", 108,
     "title, single, create, edit, details, name, name_hint, price, price_hint, cost, "
     "cost_hint, stock, category, barcode, barcode_hint, sku, sku_hint, description, "
     "description_hint, track_stock, sold_by, sold_by_each, sold_by_fraction, "
     "sold_by_fraction_hint, unit, color, image, is_active, is_available_for_sale, "
     "is_favorite, representation_pos, change_image, remove_image, search_hint, "
     "total_count, unit.label_kilogram, unit.label_liter, unit.label_meter, "
     "unit.label_unit, unit.base_kilogram, unit.base_liter, unit.base_meter, "
     "unit.base_unit, unit.hint_kilogram, unit.hint_liter, unit.hint_meter, "
     "unit.hint_unit, fraction_stock_hint, created.success, updated.success, "
     "deleted.success, deleted.error, validation.name_required, "
     "validation.price_required, validation.price_invalid, validation.cost_invalid, "
     "validation.stock_invalid, options, import, export, template, template.dialog.title, "
     "template.dialog.subtitle, template.dialog.action, import.dialog.title, "
     "import.dialog.subtitle, import.dialog.action, export.dialog.title, "
     "export.dialog.subtitle, export.dialog.action, col.sheet_name, col.value.yes, "
     "col.value.no, col.value.cat_example, col.value.desc_example, col.name, col.price, "
     "col.cost, col.stock, col.track_stock, col.category, col.fraction, col.unit_display, "
     "col.barcode, col.sku, col.description, col.hint.name, col.hint.price, "
     "col.hint.cost, col.hint.stock, col.hint.track_stock, col.hint.category, "
     "col.hint.fraction, col.hint.unit_display, col.hint.barcode, col.hint.sku, "
     "col.hint.description, import.pick_dialog, export.save_dialog, template.save_dialog, "
     "import.success, import.categories_created, import.error, import.invalid_file, "
     "export.success, export.error, template.success, template.error"},
    {"category", 43,
     "title, single, create, edit, name, name_hint, color, product_count, uncategorized, "
     "created.success, updated.success, deleted.success, deleted.error, delete_confirm, "
     "validation.name_required, import, export, template, template.dialog.title, "
     "template.dialog.subtitle, template.dialog.action, import.dialog.title, "
     "import.dialog.subtitle, import.dialog.action, export.dialog.title, "
     "export.dialog.subtitle, export.dialog.action, col.sheet_name, col.name, col.color, "
     "col.hint.name, col.hint.color, col.value.name_example, col.value.color_example, "
     "import.pick_dialog, export.save_dialog, template.save_dialog, import.success, "
     "import.error, export.success, export.error, template.success, template.error"},
    {"customer", 65,
     "title, single, create, edit, details, name, name_hint, email, email_hint, phone, "
     "phone_hint, address, city, notes, purchase_history, total_purchases, total_spent, "
     "search_hint, created.success, updated.success, deleted.success, "
     "validation.name_required, validation.phone_required, validation.phone_duplicate, "
     "import, export, template, template.dialog.title, template.dialog.subtitle, "
     "template.dialog.action, import.dialog.title, import.dialog.subtitle, "
     "import.dialog.action, export.dialog.title, export.dialog.subtitle, "
     "export.dialog.action, col.sheet_name, col.name, col.phone, col.email, col.address, "
     "col.city, col.notes, col.hint.name, col.hint.phone, col.hint.email, "
     "col.hint.address, col.hint.city, col.hint.notes, col.value.name_example, "
     "col.value.phone_example, col.value.email_example, col.value.address_example, "
     "col.value.city_example, col.value.notes_example, import.pick_dialog, "
     "export.save_dialog, template.save_dialog, import.success, import.error, "
     "import.invalid_file, export.success, export.error, template.success, "
     "template.error"},
    {"staff", 27,
     "title, single, create, edit, details, name, name_hint, email, role, pin, pin_hint, "
     "permissions, select_all, deselect_all, status, role_owner, role_admin, "
     "role_manager, role_cashier, created.success, updated.success, deleted.success, "
     "validation.name_required, validation.role_required, validation.pin_required, "
     "validation.pin_length, validation.pin_exists"},
    {"shift", 57,
     "title, single, open, close, active, history, initial_cash, initial_cash_hint, note, "
     "note_hint, opened_by, opened_at, closed_by, closed_at, duration, status_open, "
     "status_closed, terminal, select_terminal, closing, actual_cash, actual_cash_hint, "
     "expected_cash, difference, difference_note, difference_note_hint, close_confirm, "
     "close_confirm_desc, summary, details, info, cash_summary, sales_summary, "
     "total_sales, total_discounts, total_refunds, net_sales, sales_count, "
     "payment_summary, cash_movements, cash_in, cash_out, add_cash_in, add_cash_out, "
     "amount, comment, comment_hint, no_devices, validation.device_required, "
     "opened.success, closed.success, already_open, no_open_shift, export, "
     "export.save_dialog, export.success, col.sheet_name"},
    {"inventory", 24,
     "title, stock, low_stock, out_of_stock, in_stock, adjust, stock_in, stock_out, "
     "adjustment, movements, quantity, reason, reason_purchase, reason_damage, "
     "reason_sale, reason_refund, reason_other, notes, reference, current_stock, "
     "new_stock, adjusted.success, low_stock_threshold, search_hint"},
    {"sale", 34,
     "title, single, new, total, details, number, date, cashier, items_count, status, "
     "status_pending, status_paid, status_refunded, status_partial_refund, refund, "
     "refund_confirm, refund.success, partial_refund, partial_refund.success, "
     "select_items, refund_qty, refund_total, no_items_selected, fully_refunded, "
     "search_hint, filter_by_date, filter_by_status, no_sales, export, "
     "export.save_dialog, export.success, col.sheet_sales, col.sheet_items, history"},
    {"report", 20,
     "title, sales_report, products_report, payments_report, daily, weekly, monthly, "
     "custom_range, total_sales, total_revenue, total_profit, top_products, "
     "sales_by_payment, sales_count, average_sale, export_pdf, export_csv, no_data, "
     "select_date_range, date_range"},
    {"settings", 56,
     "title, system, business_info, store_name, store_phone, store_email, store_address, "
     "receipt_header_line, receipt_header_line_hint, receipt_footer_line, "
     "receipt_footer_line_hint, store_logo, upload_logo, change_logo, logo_hint, "
     "logo_uploaded, logo_removed, remove_logo_confirm, remove_logo_message, "
     "show_logo_in_receipts, show_logo_in_receipts_hint, tax_rate, tax_name, "
     "tax_name_hint, tax_type, tax_type_exclusive, tax_type_inclusive, payment_methods, "
     "manage_payment_methods, backup_restore, backup, save_backup, select_file, "
     "backup_desc, restore, restore_desc, restore_confirm, backup.success, backup.error, "
     "backup.format, restore.success, restore.error, restore.invalid_file, "
     "restore.restart_notice, appearance, dark_mode, language, about, version, country, "
     "currency, saved.success, select_language, save, general, copied"},
    {"discount", 24,
     "title, single, create, edit, name, name_hint, value, type, type_fixed, "
     "type_percentage, preset_list, manual, manual_amount, manual_hint, apply, remove, "
     "applied, created.success, updated.success, deleted.success, "
     "validation.name_required, validation.value_required, validation.percentage_max, "
     "no_presets"},
    {"payment", 6,
     "cash, card, other, add_method, method_name, method_type"},
    {"payment_method", 10,
     "title, create, edit, name, name_hint, type, created.success, updated.success, "
     "deleted.success, validation.name_required"},
    {"pos_device", 9,
     "title, create, edit, name, name_hint, created.success, updated.success, "
     "deleted.success, validation.name_required"},
    {"printer", 35,
     "title, create, edit, name, name_hint, protocol, bluetooth, ethernet, usb, "
     "mac_address, ip_address, device_path, usb_hint, port, set_default, default_label, "
     "created.success, updated.success, deleted.success, validation.name_required, "
     "paper_size, paper_58mm, paper_80mm, scan_devices, scanning, scan_failed, "
     "no_devices_found, select_device, unknown_device, test_print, test_print_success, "
     "test_print_failed, format_test, connecting, connection_failed"},
    {"permission", 44,
     "group_items, group_categories, group_sales, group_inventory, group_customers, "
     "group_reports, group_shifts, group_staff, group_settings, item_view, item_create, "
     "item_update, item_delete, item_import_export, category_view, category_create, "
     "category_update, category_delete, category_import_export, sale_view, sale_create, "
     "sale_update, sale_refund, sale_delete, sale_export, inventory_view, "
     "inventory_adjust, customer_view, customer_create, customer_update, customer_delete, "
     "customer_import_export, report_view, report_generate, shift_open, shift_close, "
     "shift_cash_in, shift_cash_out, shift_export, staff_view, staff_create, "
     "staff_update, staff_delete, settings_management"},
    {"validation", 7,
     "required, invalid_email, min_length, max_length, numeric, positive, "
     "comment_required"},
    {"lan", 42,
     "setup_title, setup_subtitle, select_mode, mode_standalone, mode_standalone_desc, "
     "mode_server, mode_server_desc, mode_client, mode_client_desc, server_ip, "
     "server_ip_required, server_port_required, port, port_invalid, test_connection, "
     "test_success, test_failed, test_error, test_before_save, fill_all_fields, "
     "save_and_continue, validation_error, firewall_note, network_settings, current_mode, "
     "change_settings, status_connected, status_reconnecting, status_disconnected, "
     "server_running, reconfigure, server_start_failed, scan_tooltip, scan_not_found, "
     "scan_pick_title, lan_key, lan_key_hint, lan_key_required, lan_key_server_desc, "
     "key_refused, show_key, hide_key"},
    {"receipt", 11,
     "printing, print_success, print_failed, no_default_printer, shift_close_report, "
     "print, print_report, save_image, saved_image, save_failed, print_or_save"},
};

QStringList expectedKeys() {
  QStringList keys;
  for (const KeyGroup& g : kGroups) {
    const QStringList names = QString::fromUtf8(g.names).split(QStringLiteral(", "));
    EXPECT_EQ(names.size(), g.count) << g.group;
    for (const QString& name : names) keys.append(QString::fromUtf8(g.group) + u'.' + name);
  }
  return keys;
}

std::string str(const QString& s) { return s.toStdString(); }

TEST(TranslationMapsTest, BothMapsHoldEveryKeyInTheSameOrder) {
  const QStringList expected = expectedKeys();
  ASSERT_EQ(expected.size(), 836);
  for (const TranslationMap* map : {&AppTranslations::enUs(), &AppTranslations::ptBr()}) {
    const QStringList keys = map->keys();
    ASSERT_EQ(keys.size(), expected.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
      ASSERT_EQ(str(keys[i]), str(expected[i])) << "at position " << i;
    }
  }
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
    return str(found.join(u' '));
  };
  for (const auto& [key, enText] : en.entries) {
    const QString ptText = pt.value(key);
    EXPECT_FALSE(enText.trimmed().isEmpty()) << str(key);
    EXPECT_FALSE(ptText.trimmed().isEmpty()) << str(key);
    EXPECT_NE(str(enText), str(key));
    EXPECT_EQ(str(enText), str(enText.trimmed()));
    EXPECT_EQ(str(ptText), str(ptText.trimmed()));
    // A translation that drops or renames a placeholder would show "@name"
    // to the user or lose the value in one language only.
    EXPECT_EQ(placeholders(enText), placeholders(ptText)) << str(key);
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
    EXPECT_EQ(str(AppTranslations::enUs().value(key)), row.en) << row.key;
    EXPECT_EQ(str(AppTranslations::ptBr().value(key)), row.pt) << row.key;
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
