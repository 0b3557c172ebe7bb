#include "data/store_records.h"

#include "record_test_support.h"

namespace sorvanta {
namespace {

using testing::expectFailures;
using testing::expectMapForms;
using testing::local;
using testing::mapForm;
using testing::with;
using testing::without;

// SHA-256 of "1234".
constexpr char kPinDigest[] = "03ac674216f3e15c761ee1a5e255f067953623c8b388b4459e13f978d7c846f4";

class StoreRecordsTest : public testing::RecordsTest {
 protected:
  Store shop() const {
    return Store{.id = "st1", .logoPath = "images/store/st1/logo.png", .ownerId = "us1",
                 .name = "Padaria Sol", .taxRate = 16.0, .taxType = TaxType::inclusive,
                 .taxName = "ICMS", .countryCode = "BR", .currencyCode = "BRL",
                 .currencySymbol = "R$", .phone = "+55 81 5555-0100",
                 .footerLine = "Obrigado!", .createdAt = local(2024, 3, 1, 9, 0, 0),
                 .updatedAt = local(2024, 3, 2, 9, 0, 0)};
  }
  User cashier() const {
    return User{.id = "us2", .storeId = "st1", .name = "Bia", .photoPath = "images/users/us2/p.png",
                .pincode = kPinDigest, .role = UserRole::cashier,
                .permissions = {"sales.create", "sales.view"},
                .createdAt = local(2024, 3, 1, 9, 0, 0)};
  }
  Printer printer() const {
    return Printer{.id = "pr1", .storeId = "st1", .name = "Counter", .protocol = PrinterProtocol::ethernet,
                   .paperSize = PaperSize::mm58, .address = "127.0.0.1", .port = 9100,
                   .createdAt = local(2024, 3, 1, 9, 0, 0)};
  }
};

TEST_F(StoreRecordsTest, MapFormsAreExactAndReadBack) {
  expectMapForms({
      mapForm("store", shop(),
              R"({"id":"st1","logoPath":"images/store/st1/logo.png","printLogo":true,)"
              R"("ownerId":"us1","name":"Padaria Sol","taxRate":16.0,"taxType":"inclusive",)"
              R"("taxName":"ICMS","countryCode":"BR","currencyCode":"BRL","currencySymbol":"R$",)"
              R"("address":null,"phone":"+55 81 5555-0100","email":null,"headerLine":null,)"
              R"("footerLine":"Obrigado!","synced":false,"createdAt":"2024-03-01T09:00:00.000",)"
              R"("updatedAt":"2024-03-02T09:00:00.000"})"),
      mapForm("user", cashier(),
              R"({"id":"us2","storeId":"st1","name":"Bia","photoPath":"images/users/us2/p.png",)"
              R"("email":null,"pincode":")" + std::string(kPinDigest) + R"(","role":"cashier",)"
              R"("isActive":true,"permissions":["sales.create","sales.view"],"synced":false,)"
              R"("createdAt":"2024-03-01T09:00:00.000","updatedAt":null})"),
      mapForm("discount",
              Discount{.id = "di1", .storeId = "st1", .name = "Staff", .value = 10.0,
                       .type = DiscountType::percentage},
              R"({"id":"di1","storeId":"st1","name":"Staff","value":10.0,"type":"percentage"})"),
      mapForm("payment method",
              PaymentMethod{.id = "pm1", .storeId = "st1", .type = PaymentType::card,
                            .name = "Debit", .isActive = true, .sortOrder = 2},
              R"({"id":"pm1","storeId":"st1","type":"card","name":"Debit","isActive":true,)"
              R"("sortOrder":2,"synced":false})"),
      mapForm("terminal",
              POSDevice{.id = "po1", .name = "Terminal 1", .storeId = "st1",
                        .createdAt = local(2024, 3, 1, 9, 0, 0),
                        .updatedAt = local(2024, 3, 4, 17, 45, 0, 1000)},
              R"({"id":"po1","name":"Terminal 1","storeId":"st1","isActive":true,)"
              R"("synced":false,"createdAt":"2024-03-01T09:00:00.000",)"
              R"("updatedAt":"2024-03-04T17:45:00.001"})"),
      mapForm("printer", printer(),
              R"({"id":"pr1","storeId":"st1","name":"Counter","protocol":"ethernet",)"
              R"("paperSize":"mm58","address":"127.0.0.1","port":9100,"isDefault":false,)"
              R"("synced":false,"createdAt":"2024-03-01T09:00:00.000"})"),
  });
}

TEST_F(StoreRecordsTest, AbsentFieldsAndUnknownNamesTakeTheirDefaults) {
  vorn::Map store = shop().toJson();
  for (auto key : {"printLogo", "taxName", "currencySymbol", "taxType"}) store = without(store, key);
  Store s = Store::fromJson(store);
  EXPECT_TRUE(s.printLogo);
  EXPECT_EQ(s.taxName, "");
  EXPECT_EQ(s.currencySymbol, "");
  EXPECT_EQ(s.taxType, TaxType::exclusive);

  User u = User::fromJson(without(without(cashier().toJson(), "storeId"), "permissions"));
  EXPECT_EQ(u.storeId, "");
  EXPECT_TRUE(u.permissions.empty());
  EXPECT_EQ(User::fromJson(with(cashier().toJson(), "role", "superuser")).role, UserRole::cashier);
  // Permissions come back from a box as a typed list of texts, from JSON as a
  // list of values; both read.
  EXPECT_EQ(User::fromJson(decodeJsonMap(encodeJson(cashier().toJson()))).permissions,
            cashier().permissions);

  vorn::Map p = printer().toJson();
  for (auto key : {"isDefault", "synced", "protocol", "paperSize"}) p = without(p, key);
  Printer read = Printer::fromJson(p);
  EXPECT_FALSE(read.isDefault);
  EXPECT_FALSE(read.synced);
  EXPECT_EQ(read.protocol, PrinterProtocol::bluetooth);
  EXPECT_EQ(read.paperSize, PaperSize::mm80);

  PaymentMethod cash{.id = "pm", .storeId = "st1", .type = PaymentType::cash, .name = "Cash"};
  EXPECT_EQ(PaymentMethod::fromJson(without(cash.toJson(), "sortOrder")).sortOrder, 0);
  Discount d{.id = "d", .storeId = "st1", .name = "n", .value = 1.0, .type = DiscountType::percentage};
  EXPECT_EQ(Discount::fromJson(with(d.toJson(), "type", "bogo")).type, DiscountType::fixed);
}

TEST_F(StoreRecordsTest, FromJsonRejectsMissingKeysWrongKindsAndUnknownNames) {
  const vorn::Map pm = PaymentMethod{.id = "pm", .storeId = "s", .name = "n"}.toJson();
  const vorn::Map d = Discount{.id = "d", .storeId = "s", .name = "n"}.toJson();
  expectFailures({
      {"payment method type unknown", [&] { PaymentMethod::fromJson(with(pm, "type", "crypto")); },
       R"(PaymentMethod: "type" holds no PaymentType name ("crypto"))"},
      {"payment method type absent", [&] { PaymentMethod::fromJson(without(pm, "type")); },
       R"(PaymentMethod: "type" holds no PaymentType name (found none))"},
      {"discount value as integer", [&] { Discount::fromJson(with(d, "value", int64_t{10})); },
       R"(Discount: "value" must be a real number, found an integer)"},
      {"permission not a text",
       [&] { User::fromJson(with(cashier().toJson(), "permissions", vorn::List{int64_t{1}})); },
       R"(User: "permissions" must be a list of texts or none, found a list)"},
      {"user without pincode", [&] { User::fromJson(without(cashier().toJson(), "pincode")); },
       R"(User: "pincode" is missing)"},
      {"store without countryCode", [&] { Store::fromJson(without(shop().toJson(), "countryCode")); },
       R"(Store: "countryCode" is missing)"},
      {"store without currencyCode", [&] { Store::fromJson(without(shop().toJson(), "currencyCode")); },
       R"(Store: "currencyCode" is missing)"},
      {"store printLogo as text", [&] { Store::fromJson(with(shop().toJson(), "printLogo", "yes")); },
       R"(Store: "printLogo" must be a boolean or none, found a text)"},
      {"printer port as real", [&] { Printer::fromJson(with(printer().toJson(), "port", 9100.0)); },
       R"(Printer: "port" must be an integer or none, found a real number)"},
      {"terminal without createdAt",
       [&] { POSDevice::fromJson(without(POSDevice{.id = "p", .name = "n", .storeId = "s"}.toJson(),
                                         "createdAt")); },
       R"(POSDevice: "createdAt" is missing)"},
  });
}

TEST_F(StoreRecordsTest, TextForms) {
  EXPECT_EQ(shop().toString(),
            "Store(id: st1, logoPath: images/store/st1/logo.png, printLogo: true, ownerId: us1, "
            "name: Padaria Sol, taxRate: 16.0, taxName: ICMS, taxType: TaxType.inclusive, "
            "countryCode: BR, currencyCode: BRL, currencySymbol: R$, address: null, "
            "phone: +55 81 5555-0100, email: null, synced: false, "
            "createdAt: 2024-03-01 09:00:00.000, updatedAt: 2024-03-02 09:00:00.000)");
  std::string user = cashier().toString();
  EXPECT_EQ(user,
            "User(id: us2, storeId: st1, name: Bia, email: null, role: UserRole.cashier, "
            "isActive: true, permissions: [sales.create, sales.view], synced: false, "
            "createdAt: 2024-03-01 09:00:00.000, updatedAt: null)");
  EXPECT_EQ(user.find(kPinDigest), std::string::npos);
  Discount staff{.id = "di1", .storeId = "st1", .name = "Staff", .value = 0.5};
  EXPECT_EQ(staff.toString(),
            "Discount(id: di1, name: Staff, value: 0.5, type: DiscountType.fixed)");
  PaymentMethod pix{.id = "pm1", .storeId = "st1", .type = PaymentType::other, .name = "Pix"};
  EXPECT_EQ(pix.toString(),
            "PaymentMethod(id: pm1, storeId: st1, type: PaymentType.other, name: Pix, "
            "isActive: true, sortOrder: 0, synced: false)");
  POSDevice terminal{.id = "po1", .name = "Terminal 1", .storeId = "st1",
                     .createdAt = local(2024, 3, 1)};
  EXPECT_EQ(terminal.toString(),
            "POSDevice(id: po1, name: Terminal 1, storeId: st1, isActive: true, synced: false, "
            "createdAt: 2024-03-01 00:00:00.000, updatedAt: null)");
  EXPECT_EQ(printer().toString(),
            "Printer(id: pr1, name: Counter, protocol: PrinterProtocol.ethernet, "
            "paperSize: PaperSize.mm58, address: 127.0.0.1, port: 9100, isDefault: false)");
}

TEST_F(StoreRecordsTest, CopyWithRules) {
  Store store = shop();
  Instant now = local(2024, 4, 1, 12, 0, 0);
  Store cleared = store.copyWith({.logoPath = "images/store/st1/new.png", .clearLogo = true,
                                  .synced = false, .updatedAt = now});
  EXPECT_EQ(cleared.logoPath, std::nullopt);
  EXPECT_EQ(cleared.updatedAt, now);
  EXPECT_EQ(store.copyWith({.logoPath = "images/store/st1/new.png"}).logoPath,
            "images/store/st1/new.png");
  Store kept = store.copyWith({.printLogo = false});
  Store expected = store;
  expected.printLogo = false;
  EXPECT_EQ(kept, expected);

  PaymentMethod method{.id = "pm1", .storeId = "st1", .type = PaymentType::card, .name = "Debit",
                       .isActive = true, .sortOrder = 1, .synced = true};
  PaymentMethod moved = method.copyWith({.sortOrder = 3, .synced = false});
  EXPECT_EQ(moved.sortOrder, 3);
  EXPECT_TRUE(moved.isActive);
  EXPECT_FALSE(moved.synced);
  EXPECT_EQ(method.copyWith({}), method);

  Printer p = printer();
  p.synced = true;
  Printer defaulted = p.copyWith(true);
  Printer want = p;
  want.isDefault = true;
  EXPECT_EQ(defaulted, want);  // synced untouched
}

TEST_F(StoreRecordsTest, HasPermission) {
  User owner = cashier();
  owner.role = UserRole::owner;
  owner.permissions.clear();
  EXPECT_TRUE(owner.hasPermission("staff.delete"));
  EXPECT_TRUE(owner.hasPermission("not.a.key"));

  User bia = cashier();
  EXPECT_TRUE(bia.hasPermission("sales.view"));
  EXPECT_FALSE(bia.hasPermission("Sales.view"));
  EXPECT_FALSE(bia.hasPermission("staff.delete"));
  User admin = bia;
  admin.role = UserRole::admin;
  admin.permissions.clear();
  EXPECT_FALSE(admin.hasPermission("sales.view"));
}

}  // namespace
}  // namespace sorvanta
