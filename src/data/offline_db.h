// OfflineDB: the one way in which the application reads and writes records.
//
// Each operation reads the LAN mode when it is called (LanService::mode):
// in standalone and server mode it runs on the local box store and
// completes at once; in client mode it goes to the LAN server through the
// RemoteStore set with setRemote and completes when the server answers.
// Values are record maps with text keys; the maps handed out are copies.
//
// After a local put or delete, when the write is stored, the change is
// handed to the change listener (the LAN server, which passes it on to its
// clients in server mode). Until a listener is set, nothing is told.
//
// Keys of record boxes are RecordId texts, whose order is the order of
// creation: latest reads the newest records from the end of the key order.
//
// Everything runs on the event loop thread; no operation starts a thread or
// a nested event loop.
#ifndef SORVANTA_DATA_OFFLINE_DB_H_
#define SORVANTA_DATA_OFFLINE_DB_H_

#include <QCoroTask>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/query.h"
#include "data/record_writes.h"
#include "data/remote_store.h"
#include "lan/lan_event.h"
#include "store/box.h"
#include "store/value.h"

namespace sorvanta {

class OfflineDB {
 public:
  OfflineDB() = delete;

  using ChangeListener = std::function<void(const LanEvent&)>;

  // Prepares the data folder (StorageService::init), points the box store
  // at its database folder (its log lines to "sorvanta.store", its damage
  // reports to DamageNotices, kept in "damage_notices.json" in the data
  // folder) and opens every box of boxNames(). Logs
  // "OfflineDB.init() -> success" or "OfflineDB.init() -> error: " with the
  // first error; never fails. Boxes that opened stay open; a box that failed
  // is opened by the first operation that needs it.
  static QCoro::Task<> init();
  // The same, opening only the boxes named in `first`, in that order (the
  // ones a start needs before anything shows); the others open on their
  // first use or with openRemaining().
  static QCoro::Task<> init(std::vector<std::string> first);
  // Opens the boxes of boxNames() that are not open yet, one per turn of
  // the event loop, so that input and drawing go on between them. A box
  // that fails is logged and left to its first use; never fails.
  static QCoro::Task<> openRemaining();

  // The application's boxes, in the order in which they are opened: those
  // of the last setBoxNames() (none before). The LAN server serves these
  // and no other.
  static const std::vector<std::string>& boxNames();
  // Sets boxNames(): the application gives the boxes of the shell and of
  // every feature (AppFeatures::boxes) before the first init().
  static void setBoxNames(std::vector<std::string> names);

  // The open box of that name, opened first when needed (always local).
  // Throws BoxesClosedError while a backup or a restore holds the boxes
  // closed (data/box_gate.h).
  static std::shared_ptr<vorn::Box> box(const std::string& name);
  // The same outside client mode, for readers that keep their own view of
  // a box in memory (store/secondary_index.h); null in client mode, where
  // the records live on the LAN server.
  static std::shared_ptr<vorn::Box> localBox(const std::string& name);

  // Every value of the box, in key order.
  static QCoro::Task<std::vector<vorn::Map>> getAll(std::string box);
  // The value under key, or none.
  static QCoro::Task<std::optional<vorn::Map>> get(std::string box, std::string key);
  // Stores value under key; completes once stored.
  static QCoro::Task<> put(std::string box, std::string key, vorn::Map value);
  // Removes key ("delete" in the LAN API); an absent key is not an error
  // and still produces the change event.
  static QCoro::Task<> remove(std::string box, std::string key);
  // The number of keys.
  static QCoro::Task<int64_t> count(std::string box);
  // At most n values, newest (highest key) first; n <= 0 gives none. Reads
  // only the positions it returns.
  static QCoro::Task<std::vector<vorn::Map>> latest(std::string box, int64_t n);
  // A new query on the box: a LocalQuery over OfflineDB::box, or in client
  // mode a RemoteQuery; the mode is read here.
  static std::unique_ptr<Query> collection(std::string box);

  // The LAN client as the data layer reaches it in client mode. Null (the
  // start) makes every client-mode operation fail rather than touch the
  // local store. The object must outlive its use.
  static void setRemote(RemoteStore* remote);
  // Told of every local put and delete after it is stored; its failures
  // are logged and never fail the write. Empty: nobody is told.
  static void setChangeListener(ChangeListener listener);

  // Stores every value under its key, in order, all or nothing (write).
  static QCoro::Task<> putAll(std::string box,
                              std::vector<std::pair<std::string, vorn::Map>> entries);

  // Stores a batch of puts and deletes across boxes, all or nothing, each
  // write applied only while its condition holds (record_writes.h). Locally
  // it is one group write of the box store, and the change listener hears
  // each write afterwards; in client mode the LAN server applies the batch
  // the same way and tells its clients. Throws WriteConflict, with nothing
  // written, when a condition fails.
  static QCoro::Task<> write(std::vector<RecordWrite> writes);

 private:
  static RemoteStore* remoteForClientMode();
  static void notifyChange(const LanEvent& event);
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_OFFLINE_DB_H_
