#include "shop_data.h"

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "data/catalog_records.h"
#include "data/iso8601.h"
#include "data/record_id.h"
#include "data/sales_records.h"
#include "data/store_records.h"
#include "data/time_zone.h"
#include "store/vorn.h"

namespace shopdata {
namespace {

using namespace std::chrono;
using namespace sorvanta;
namespace fs = std::filesystem;

constexpr int64_t kSalesPerYear = 100000;
constexpr int kOpening = 8;   // hour of the first sale
constexpr int kClosing = 20;  // hour after the last

const char* const kProducts[] = {
    "Arroz", "Feijão Carioca", "Feijão Preto", "Açúcar Refinado", "Café Torrado", "Leite Integral",
    "Leite Desnatado", "Óleo de Soja", "Macarrão Espaguete", "Farinha de Trigo", "Sal Refinado",
    "Biscoito Recheado", "Bolacha Cream Cracker", "Refrigerante Cola", "Suco de Laranja",
    "Água Mineral", "Cerveja Pilsen", "Sabão em Pó", "Detergente", "Papel Higiênico",
    "Creme Dental", "Sabonete", "Shampoo", "Queijo Mussarela", "Presunto", "Manteiga", "Iogurte",
    "Pão de Forma", "Pão Francês", "Banana Prata", "Tomate", "Cebola", "Batata", "Maçã Gala",
    "Frango Congelado", "Carne Moída", "Linguiça Toscana", "Ovos Brancos", "Margarina",
    "Achocolatado", "Molho de Tomate", "Milho Verde", "Ervilha", "Atum em Lata", "Sardinha",
    "Chocolate ao Leite", "Amendoim", "Pipoca", "Vinagre", "Maionese"};
const char* const kBrands[] = {"Boa Vista", "Tio Zé", "Dona Benta", "Sol Nascente", "Serrana",
                               "Vale Verde", "Primor", "Estrela", "Campo Bom", "Mar Azul",
                               "Santa Clara", "Ouro Fino", "Bela Vista", "Nova Era", "Aurora"};
const char* const kSizes[] = {"200 g", "500 g", "1 kg", "2 kg", "5 kg", "350 ml", "1 L", "2 L",
                              "6 un", "12 un", "90 g", "400 g"};
const char* const kFirst[] = {"Ana", "Bruno", "Carla", "Daniel", "Eduarda", "Felipe", "Gabriela",
                              "Henrique", "Isabela", "João", "Karina", "Lucas", "Mariana",
                              "Nicolas", "Olívia", "Pedro", "Rafaela", "Samuel", "Tatiana",
                              "Vinícius", "Yasmin", "Zeca", "Letícia", "Marcos", "Beatriz"};
const char* const kLast[] = {"Silva", "Santos", "Oliveira", "Souza", "Rodrigues", "Ferreira",
                             "Alves", "Pereira", "Lima", "Gomes", "Costa", "Ribeiro", "Martins",
                             "Carvalho", "Almeida", "Lopes", "Soares", "Fernandes", "Vieira"};
const char* const kCities[] = {"São Paulo", "Campinas", "Santos", "Sorocaba", "Jundiaí",
                               "Ribeirão Preto", "Bauru", "Piracicaba"};
const char* const kCategories[] = {
    "Mercearia", "Bebidas", "Laticínios", "Hortifruti", "Padaria", "Açougue", "Frios",
    "Limpeza", "Higiene", "Congelados", "Doces", "Enlatados", "Matinais", "Petiscos",
    "Temperos", "Massas", "Grãos", "Bazar", "Pet", "Papelaria"};

std::string sha256Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    out += pair;
  }
  return out;
}

double cents(double amount) { return std::round(amount * 100) / 100; }

class Writer {
 public:
  Writer(vorn::Vorn& engine, const char* box) : box_(engine.openBox(box)) {}
  ~Writer() noexcept(false) { flush(); }
  template <typename R>
  void put(const R& record) {
    batch_.emplace_back(record.id, record.toJson());
    if (batch_.size() >= 20000) flush();
  }
  void flush() {
    if (!batch_.empty()) box_->putAll(std::move(batch_));
    batch_.clear();
  }

 private:
  std::shared_ptr<vorn::Box> box_;
  std::vector<std::pair<vorn::BoxKey, vorn::Value>> batch_;
};

}  // namespace

ShopSummary writeShop(const std::string& documents, const ShopOptions& options) {
  const fs::path root = fs::path(documents) / "Sorvanta";
  const fs::path database = root / "database" / "vorn";
  if (fs::exists(database / "sales.vorn")) throw std::runtime_error("a shop is already there");
  fs::create_directories(database);
  fs::create_directories(root / "images");

  std::mt19937_64 rng(options.seed);
  const auto uniform = [&rng](int64_t n) { return static_cast<int64_t>(rng() % static_cast<uint64_t>(n)); };
  const auto pick = [&uniform](const auto& list) { return list[uniform(std::size(list))]; };
  RecordIdGenerator ids({0x66, 0x50, 0xa1, 0xc2, 0xf0}, static_cast<uint32_t>(options.seed & 0xFFFF));
  const TimeZone& zone = localTimeZone();

  const int64_t spanDays = std::max<int64_t>(1, options.sales * 365 / kSalesPerYear);
  const auto today = floor<days>(zone.toLocal(floor<microseconds>(system_clock::now())));
  const auto firstDay = today - days(spanDays - 1);
  const auto localInstant = [&zone](LocalTime t) { return zone.toUtc(t); };
  const Instant opened = localInstant(LocalTime(firstDay - days(30)) + hours(7));

  vorn::Vorn::Options engineOptions;
  engineOptions.syncWrites = false;
  vorn::Vorn engine(engineOptions);
  engine.init(database.string());
  for (const char* box : {"store", "items", "users", "customers", "shifts", "sales", "inventory",
                          "pos_devices", "cash_movements", "payment_methods", "categories",
                          "notifications", "discounts", "printers"}) {
    engine.openBox(box);
  }

  ShopSummary summary;
  summary.databaseFolder = database.string();

  Store store{.id = ids.next(opened).toHexString(),
              .ownerId = "",
              .name = "Mercado Boa Vista",
              .taxRate = 0.0,
              .taxType = TaxType::inclusive,
              .countryCode = "BR",
              .currencyCode = "BRL",
              .currencySymbol = "R$",
              .address = "Rua das Flores, 120",
              .phone = "(11) 4002-8922",
              .footerLine = "Obrigado pela preferência!",
              .createdAt = opened};
  std::vector<User> users;
  const auto addUser = [&](const char* name, UserRole role, const std::string& pin) {
    users.push_back(User{.id = ids.next(opened).toHexString(),
                         .storeId = store.id,
                         .name = name,
                         .pincode = sha256Hex(pin),
                         .role = role,
                         .isActive = true,
                         .createdAt = opened});
    return users.back();
  };
  store.ownerId = addUser("Ana Souza", UserRole::owner, summary.ownerPin).id;
  addUser("Bruno Lima", UserRole::manager, "3001");
  std::vector<User> cashiers;
  const char* cashierNames[] = {"Carla Dias", "Davi Rocha", "Elisa Prado", "Fábio Reis",
                                "Gabi Nunes", "Hugo Melo"};
  for (size_t i = 0; i < std::size(cashierNames); ++i) {
    cashiers.push_back(addUser(cashierNames[i], UserRole::cashier, std::to_string(2001 + i)));
    summary.cashierIds.push_back(cashiers.back().id);
  }
  {
    Writer w(engine, "store");
    w.put(store);
  }
  {
    Writer w(engine, "users");
    for (const User& u : users) w.put(u);
  }
  std::vector<POSDevice> terminals;
  {
    Writer w(engine, "pos_devices");
    for (const char* name : {"Terminal 1", "Terminal 2"}) {
      terminals.push_back(POSDevice{.id = ids.next(opened).toHexString(),
                                    .name = name,
                                    .storeId = store.id,
                                    .createdAt = opened});
      w.put(terminals.back());
    }
  }
  {
    Writer w(engine, "payment_methods");
    w.put(PaymentMethod{.id = ids.next(opened).toHexString(), .storeId = store.id,
                        .type = PaymentType::card, .name = "Cartão", .sortOrder = 1});
    w.put(PaymentMethod{.id = ids.next(opened).toHexString(), .storeId = store.id,
                        .type = PaymentType::other, .name = "PIX", .sortOrder = 2});
  }

  std::vector<Category> categories;
  {
    Writer w(engine, "categories");
    for (size_t i = 0; i < std::size(kCategories); ++i) {
      categories.push_back(Category{.id = ids.next(opened).toHexString(),
                                    .storeId = store.id,
                                    .name = kCategories[i],
                                    .colorInt = int64_t{0xFF000000} | static_cast<int64_t>(rng() & 0xFFFFFF),
                                    .sortOrder = static_cast<int64_t>(i),
                                    .createdAt = opened});
      w.put(categories.back());
    }
  }
  std::vector<Item> items;
  {
    Writer w(engine, "items");
    for (int i = 0; i < options.products; ++i) {
      const bool weighed = uniform(10) == 0;
      const double price = cents(1.49 + static_cast<double>(uniform(6000)) / 100);
      char barcode[16];
      std::snprintf(barcode, sizeof barcode, "789%010d", 1000000 + i * 37);
      items.push_back(Item{.id = ids.next(opened).toHexString(),
                           .storeId = store.id,
                           .name = std::string(pick(kProducts)) + " " + pick(kBrands) +
                                   (weighed ? "" : std::string(" ") + pick(kSizes)),
                           .categoryId = categories[static_cast<size_t>(uniform(static_cast<int64_t>(categories.size())))].id,
                           .sku = "SKU-" + std::to_string(10000 + i),
                           .barcode = std::string(barcode),
                           .price = price,
                           .cost = cents(price * 0.62),
                           .stock = 50 + uniform(400),
                           .trackStock = uniform(10) < 7,
                           .soldBy = weighed ? SoldBy::fraction : SoldBy::each,
                           .unitDisplay = weighed ? std::optional(UnitDisplay::kg) : std::nullopt,
                           .isFavorite = uniform(50) == 0,
                           .createdAt = opened,
                           .updatedAt = opened});
      w.put(items.back());
    }
  }
  std::vector<Customer> customers;
  {
    Writer w(engine, "customers");
    for (int i = 0; i < options.customers; ++i) {
      const std::string first = pick(kFirst);
      const std::string last = pick(kLast);
      char phone[24];
      std::snprintf(phone, sizeof phone, "(11) 9%04d-%04d", static_cast<int>(uniform(10000)),
                    static_cast<int>(uniform(10000)));
      customers.push_back(Customer{.id = ids.next(opened).toHexString(),
                                   .storeId = store.id,
                                   .name = first + " " + last,
                                   .email = uniform(2) == 0 ? std::optional(first + "." + last + std::to_string(i) + "@email.com")
                                                            : std::nullopt,
                                   .phone = std::string(phone),
                                   .city = std::string(pick(kCities)),
                                   .createdAt = opened,
                                   .updatedAt = opened});
      w.put(customers.back());
    }
  }

  // The day's sales, spread over the opening hours; a shift per terminal.
  Writer sales(engine, "sales");
  Writer shifts(engine, "shifts");
  Writer movements(engine, "inventory");
  const std::string code = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  int64_t made = 0;
  for (int64_t d = 0; d < spanDays; ++d) {
    const auto day = firstDay + days(d);
    const int64_t dayEnd = options.sales * (d + 1) / spanDays;
    const int64_t count = dayEnd - made;
    const year_month_day ymd{day};
    char datePart[16];
    std::snprintf(datePart, sizeof datePart, "%02d%02u%02u", static_cast<int>(ymd.year()) % 100,
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    std::vector<CashRegister> dayShifts;
    for (size_t t = 0; t < terminals.size(); ++t) {
      const User& cashier = cashiers[static_cast<size_t>(d * 2 + static_cast<int64_t>(t)) % cashiers.size()];
      const Instant open = localInstant(LocalTime(day) + hours(kOpening) - minutes(5));
      dayShifts.push_back(CashRegister{.id = ids.next(open).toHexString(),
                                       .storeId = store.id,
                                       .posId = terminals[t].id,
                                       .posName = terminals[t].name,
                                       .userId = cashier.id,
                                       .userName = cashier.name,
                                       .initialCash = 200.0,
                                       .status = ShiftStatus::open,
                                       .openedAt = open});
    }
    std::vector<double> shiftTotals(terminals.size());
    std::vector<int64_t> shiftCounts(terminals.size());
    const int64_t openMicros = int64_t{(kClosing - kOpening) * 3600} * 1000000;
    for (int64_t i = 0; i < count; ++i, ++made) {
      const size_t t = static_cast<size_t>(uniform(static_cast<int64_t>(terminals.size())));
      const CashRegister& shift = dayShifts[t];
      const auto local = LocalTime(day) + hours(kOpening) +
                         microseconds(openMicros * i / std::max<int64_t>(count, 1) + uniform(900000));
      const Instant at = localInstant(local);
      Sale sale{.id = ids.next(at).toHexString(),
                .saleNumber = std::string(datePart) + "-" + code[uniform(36)] + code[uniform(36)] + code[uniform(36)],
                .storeId = store.id,
                .shiftId = shift.id,
                .userId = shift.userId,
                .userName = shift.userName,
                .posId = shift.posId,
                .posName = shift.posName,
                .status = SaleStatus::paid,
                .createdAt = at,
                .updatedAt = at};
      if (uniform(4) == 0) {
        const Customer& c = customers[static_cast<size_t>(uniform(static_cast<int64_t>(customers.size())))];
        sale.customerId = c.id;
        sale.customerName = c.name;
      }
      // One to five lines, mostly two or three; popular products sell most.
      const int weights[] = {25, 30, 25, 12, 8};
      int lines = 1;
      // The weights add up to 100, so the roll ends within the five.
      for (int64_t roll = uniform(100); roll >= weights[lines - 1]; ++lines) roll -= weights[lines - 1];
      for (int l = 0; l < lines; ++l) {
        const double u = static_cast<double>(uniform(1000000)) / 1000000.0;
        const Item& item = items[static_cast<size_t>(u * u * static_cast<double>(items.size()))];
        SaleItem line{.id = ids.next(at).toHexString(),
                      .productId = item.id,
                      .itemName = item.name,
                      .price = item.price,
                      .quantity = item.soldBy == SoldBy::fraction ? 1 : 1 + uniform(3)};
        double amount = item.price * static_cast<double>(line.quantity);
        if (item.soldBy == SoldBy::fraction) {
          line.fractionQty = static_cast<double>(200 + uniform(1800)) / 1000.0;
          amount = item.price * *line.fractionQty;
        }
        sale.subtotal += cents(amount);
        if (options.movements && item.trackStock) {
          movements.put(Inventory{.id = ids.next(at).toHexString(),
                                  .storeId = store.id,
                                  .itemId = item.id,
                                  .itemName = item.name,
                                  .quantity = line.fractionQty ? std::llround(*line.fractionQty * 1000) : line.quantity,
                                  .type = InventoryType::stockOut,
                                  .reason = InventoryReason::sale,
                                  .reference = sale.id,
                                  .userId = sale.userId,
                                  .userName = sale.userName,
                                  .createdAt = at});
          ++summary.movements;
        }
        sale.items.push_back(std::move(line));
      }
      sale.subtotal = cents(sale.subtotal);
      sale.total = sale.subtotal;
      const int64_t method = uniform(20);
      if (method < 11) {
        const double steps[] = {5, 10, 20, 50, 100};
        double received = sale.total;
        for (double s : steps) {
          if (s >= sale.total) {
            received = s;
            break;
          }
        }
        if (received < sale.total) received = std::ceil(sale.total / 50) * 50;
        sale.amountReceived = received;
        sale.change = cents(received - sale.total);
        sale.payments.push_back({.type = "cash", .name = "Dinheiro", .amount = sale.total});
      } else {
        sale.amountReceived = sale.total;
        sale.payments.push_back(method < 18 ? PaymentSummary{.type = "card", .name = "Cartão", .amount = sale.total}
                                            : PaymentSummary{.type = "other", .name = "PIX", .amount = sale.total});
      }
      const int64_t status = uniform(100);
      if (status < 2) sale.status = SaleStatus::refunded;
      else if (status < 3) sale.status = SaleStatus::partialRefunded;
      shiftTotals[t] += sale.total;
      ++shiftCounts[t];
      if (made == options.sales / 2) summary.middleSaleNumber = sale.saleNumber;
      if (made == 0) summary.firstSaleTime = formatIso8601(at);
      summary.lastSaleTime = formatIso8601(at);
      sales.put(sale);
    }
    // Every shift but today's is closed at the end of the day.
    for (size_t t = 0; t < dayShifts.size(); ++t) {
      CashRegister shift = dayShifts[t];
      if (d + 1 < spanDays) {
        const Instant close = localInstant(LocalTime(day) + hours(kClosing) + minutes(5));
        shift = shift.copyWith(ShiftClosing{.closedByUserId = shift.userId,
                                            .closedByUserName = shift.userName,
                                            .closedAt = close,
                                            .totalSales = cents(shiftTotals[t]),
                                            .salesCount = shiftCounts[t],
                                            .expectedCash = cents(200.0 + shiftTotals[t] * 0.55),
                                            .actualCash = cents(200.0 + shiftTotals[t] * 0.55)});
      }
      shifts.put(shift);
    }
  }
  summary.sales = made;
  sales.flush();
  shifts.flush();
  movements.flush();
  engine.close();
  return summary;
}

}  // namespace shopdata
