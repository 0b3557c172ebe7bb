#include "data/offline_db.h"

#include <QDebug>
#include <QTimer>

#include <QCoroTimer>

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "data/box_gate.h"
#include "data/box_names.h"
#include "data/damage_notices.h"
#include "data/local_query.h"
#include "data/remote_query.h"
#include "data/storage_service.h"
#include "data/store_log.h"
#include "data/unreadable_records.h"
#include "lan/lan_service.h"
#include "store/vorn.h"

namespace sorvanta {
namespace {

struct Hooks {
  RemoteStore* remote = nullptr;
  OfflineDB::ChangeListener listener;
};

Hooks& hooks() {
  static Hooks h;
  return h;
}

vorn::Vorn& engine() { return vorn::Vorn::instance(); }

}  // namespace

QCoro::Task<> OfflineDB::init() { co_await init(boxNames()); }

QCoro::Task<> OfflineDB::init(std::vector<std::string> first) {
  co_await StorageService::init();
  try {
    // The store's lines go to its logging category; the damage it finds
    // waits for the owner's next sign-in.
    engine().setLog([](const std::string& line) {
      qCWarning(lcStore).noquote() << QString::fromStdString(line);
    });
    engine().setDamageSink(&DamageNotices::addReport);
    // So do records that reads pass over because they do not decode.
    UnreadableRecords::setListener(&DamageNotices::addSkipped);
    DamageNotices::keepIn(StorageService::rootDir() + QStringLiteral("/damage_notices.json"));
    engine().init(StorageService::databaseDir().toStdString());
    // Every box is tried; the first failure is reported once all have.
    std::exception_ptr firstError;
    for (const auto& name : first) {
      try {
        engine().openBox(name);
      } catch (...) {
        if (!firstError) firstError = std::current_exception();
      }
    }
    if (firstError) std::rethrow_exception(firstError);
    qDebug().noquote() << "OfflineDB.init() -> success";
  } catch (const std::exception& e) {
    qDebug().noquote() << "OfflineDB.init() -> error:" << e.what();
  }
}

QCoro::Task<> OfflineDB::openRemaining() {
  for (const std::string& name : boxNames()) {
    // One box per turn: what waits in the event loop runs in between.
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(0);
    co_await turn;
    // A backup or a restore holds the files: the data layer opens them on
    // demand once it is done.
    if (BoxGate::isClosed()) co_return;
    try {
      if (!engine().isOpen(name)) engine().openBox(name);
    } catch (const std::exception& e) {
      qDebug().noquote() << "OfflineDB.openRemaining()" << QString::fromStdString(name)
                         << "-> error:" << e.what();
    }
  }
}

namespace {

std::vector<std::string>& registeredBoxNames() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

const std::vector<std::string>& OfflineDB::boxNames() { return registeredBoxNames(); }

void OfflineDB::setBoxNames(std::vector<std::string> names) {
  registeredBoxNames() = std::move(names);
}

std::shared_ptr<vorn::Box> OfflineDB::box(const std::string& name) {
  BoxGate::check();
  if (engine().isOpen(name)) return engine().box(name);
  return engine().openBox(name);
}

std::shared_ptr<vorn::Box> OfflineDB::localBox(const std::string& name) {
  if (LanService::mode() == LanMode::client) return nullptr;
  return box(name);
}

QCoro::Task<std::vector<vorn::Map>> OfflineDB::getAll(std::string name) {
  if (RemoteStore* remote = remoteForClientMode()) co_return co_await remote->getAll(name);
  const auto b = box(name);
  std::vector<vorn::Map> out;
  out.reserve(b->length());
  for (vorn::Value v : b->values()) out.push_back(toRecordMap(std::move(v)));
  co_return out;
}

QCoro::Task<std::optional<vorn::Map>> OfflineDB::get(std::string name, std::string key) {
  if (RemoteStore* remote = remoteForClientMode()) co_return co_await remote->get(name, key);
  std::optional<vorn::Value> v = box(name)->get(key);
  if (!v || v->isNull()) co_return std::nullopt;
  co_return toRecordMap(std::move(*v));
}

QCoro::Task<> OfflineDB::put(std::string name, std::string key, vorn::Map value) {
  if (RemoteStore* remote = remoteForClientMode()) {
    co_await remote->put(name, key, std::move(value));
    co_return;
  }
  box(name)->put(key, value);
  notifyChange(LanEvent{.event = LanEventType::put,
                        .box = std::move(name),
                        .key = std::move(key),
                        .data = std::move(value)});
}

QCoro::Task<> OfflineDB::remove(std::string name, std::string key) {
  if (RemoteStore* remote = remoteForClientMode()) {
    co_await remote->remove(name, key);
    co_return;
  }
  box(name)->deleteKey(key);
  notifyChange(
      LanEvent{.event = LanEventType::delete_, .box = std::move(name), .key = std::move(key)});
}

QCoro::Task<int64_t> OfflineDB::count(std::string name) {
  if (RemoteStore* remote = remoteForClientMode()) co_return co_await remote->count(name);
  co_return static_cast<int64_t>(box(name)->length());
}

QCoro::Task<std::vector<vorn::Map>> OfflineDB::latest(std::string name, int64_t n) {
  if (RemoteStore* remote = remoteForClientMode()) co_return co_await remote->paginate(name, n);
  const auto b = box(name);
  const auto count = static_cast<int64_t>(b->length());
  std::vector<vorn::Map> out;
  if (count == 0 || n <= 0) co_return out;
  const int64_t last = std::clamp<int64_t>(count - n, 0, count);
  // The positions from last on, found once and walked in key order.
  std::vector<vorn::ValueView> newest;
  newest.reserve(static_cast<size_t>(count - last));
  for (const vorn::ValueView& v : b->views(last, count)) newest.push_back(v);
  out.reserve(newest.size());
  for (auto it = newest.rbegin(); it != newest.rend(); ++it) {
    if (!it->isNull()) out.push_back(toRecordMap(it->decode()));
  }
  co_return out;
}

std::unique_ptr<Query> OfflineDB::collection(std::string name) {
  if (RemoteStore* remote = remoteForClientMode())
    return std::make_unique<RemoteQuery>(std::move(name), *remote);
  return std::make_unique<LocalQuery>(std::move(name), &OfflineDB::box);
}

void OfflineDB::setRemote(RemoteStore* remote) { hooks().remote = remote; }

void OfflineDB::setChangeListener(ChangeListener listener) {
  hooks().listener = std::move(listener);
}

RemoteStore* OfflineDB::remoteForClientMode() {
  if (LanService::mode() != LanMode::client) return nullptr;
  if (hooks().remote == nullptr)
    throw std::logic_error("OfflineDB: client mode, but no LAN client is set up");
  return hooks().remote;
}

void OfflineDB::notifyChange(const LanEvent& event) {
  if (!hooks().listener) return;
  try {
    hooks().listener(event);
  } catch (const std::exception& e) {
    qDebug().noquote() << "OfflineDB: change notification failed:" << e.what();
  }
}

QCoro::Task<> OfflineDB::putAll(std::string name,
                                std::vector<std::pair<std::string, vorn::Map>> entries) {
  std::vector<RecordWrite> writes;
  writes.reserve(entries.size());
  for (auto& [key, value] : entries) writes.push_back(RecordWrite::put(name, std::move(key), std::move(value)));
  co_await write(std::move(writes));
}

QCoro::Task<> OfflineDB::write(std::vector<RecordWrite> writes) {
  if (writes.empty()) co_return;
  if (RemoteStore* remote = remoteForClientMode()) {
    co_await remote->write(std::move(writes));
    co_return;
  }
  for (const LanEvent& event : applyRecordWrites(&OfflineDB::box, writes)) notifyChange(event);
}

}  // namespace sorvanta
