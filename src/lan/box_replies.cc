#include "lan/box_replies.h"

#include <optional>
#include <utility>

#include "data/json_codec.h"
#include "data/query.h"

namespace sorvanta {
namespace {

// The brackets and commas of a JSON list written a piece at a time.
class JsonListPieces {
 public:
  // Opens the list in the first piece; gives where this piece begins.
  size_t begin(std::string& out) {
    if (!opened_) out += '[';
    opened_ = true;
    return out.size();
  }
  void add(std::string& out, const std::string& json) {
    if (items_++ > 0) out += ',';
    out += json;
  }
  // Closes the list: the body is complete.
  static bool end(std::string& out) {
    out += ']';
    return false;
  }

 private:
  bool opened_ = false;
  size_t items_ = 0;
};

bool isKey(const vorn::BoxKey& key, const std::string& text) {
  return key.isString() && key.asString() == text;
}

struct KeyOrderWalk {
  std::shared_ptr<vorn::Box> box;
  std::string hidden;
  std::optional<vorn::BoxKey> last{};  // the last key read
  JsonListPieces list{};

  bool operator()(std::string& out) {
    const size_t start = list.begin(out);
    const auto length = static_cast<int64_t>(box->length());
    int64_t at = 0;
    if (last) {
      at = box->lowerBound(*last);
      if (at < length && box->keyAt(at) == *last) ++at;
    }
    const vorn::Box::Views views = box->views(at, length);  // passes damaged values
    for (auto it = views.begin(); it != views.end(); ++it) {
      if (out.size() - start >= kReplyPieceBytes) return true;
      last = it.key();
      if (isKey(it.key(), hidden)) continue;
      list.add(out, encodeJson((*it).decode()));
    }
    return JsonListPieces::end(out);
  }
};

struct NewestFirstWalk {
  std::shared_ptr<vorn::Box> box;
  std::string hidden;
  vorn::BoxKey first;
  int64_t left = 0;                    // keys still to read
  std::optional<vorn::BoxKey> last{};  // the last key read
  JsonListPieces list{};

  bool operator()(std::string& out) {
    const size_t start = list.begin(out);
    while (left > 0) {
      if (out.size() - start >= kReplyPieceBytes) return true;
      // The greatest key not after `first`, then the greatest before the
      // last one read.
      const auto length = static_cast<int64_t>(box->length());
      int64_t at = box->lowerBound(last ? *last : first);
      if (last || at == length || box->keyAt(at) != first) --at;
      if (at < 0) break;
      last = box->keyAt(at);
      if (isKey(*last, hidden)) continue;
      --left;
      const vorn::Box::Views views = box->views(at, at + 1);
      if (views.begin() == views.end()) continue;  // damaged
      const vorn::ValueView value = *views.begin();
      if (value.isNull()) continue;
      list.add(out, encodeJson(value.decode()));
    }
    return JsonListPieces::end(out);
  }
};

class Selection {
 public:
  Selection(std::shared_ptr<vorn::Box> box, std::unique_ptr<LocalQuery> query,
            std::vector<vorn::BoxKey> keys)
      : box_(std::move(box)), query_(std::move(query)), keys_(std::move(keys)), again_(*query_) {
    // Once the box is written to, each value is tested again as it is sent.
    subscription_ = box_->changes().subscribe(
        [written = written_](const vorn::BoxChangeEvent&) { *written = true; });
  }
  ~Selection() { box_->changes().unsubscribe(subscription_); }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

  bool piece(std::string& out) {
    const size_t start = list_.begin(out);
    while (next_ < keys_.size()) {
      if (out.size() - start >= kReplyPieceBytes) return true;
      const std::optional<vorn::ValueView> value = box_->view(keys_[next_++]);
      if (!value || (*written_ && !again_.matches(*value))) continue;
      list_.add(out, encodeJson(toRecordMap(value->decode())));
    }
    return JsonListPieces::end(out);
  }

 private:
  std::shared_ptr<vorn::Box> box_;
  std::unique_ptr<LocalQuery> query_;
  std::vector<vorn::BoxKey> keys_;
  QueryRun again_;
  std::shared_ptr<bool> written_ = std::make_shared<bool>(false);
  vorn::BoxChangeNotifier::SubscriptionId subscription_ = 0;
  size_t next_ = 0;
  JsonListPieces list_{};
};

}  // namespace

BodyPieces valuesInKeyOrder(std::shared_ptr<vorn::Box> box, std::string hiddenKey) {
  return KeyOrderWalk{.box = std::move(box), .hidden = std::move(hiddenKey)};
}

BodyPieces valuesNewestFirst(std::shared_ptr<vorn::Box> box, std::string hiddenKey,
                             vorn::BoxKey first, int64_t count) {
  return NewestFirstWalk{.box = std::move(box),
                         .hidden = std::move(hiddenKey),
                         .first = std::move(first),
                         .left = count};
}

BodyPieces selectedValues(std::shared_ptr<vorn::Box> box, std::unique_ptr<LocalQuery> query,
                          std::vector<vorn::BoxKey> keys) {
  auto selection = std::make_shared<Selection>(std::move(box), std::move(query), std::move(keys));
  return [selection](std::string& out) { return selection->piece(out); };
}

}  // namespace sorvanta
