#include "data/json_codec.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/real_text.h"

namespace sorvanta {
namespace {

using vorn::Value;

[[noreturn]] void fail(const std::string& what) { throw JsonError("Invalid JSON: " + what); }

// ---- encoding ----

// Length of the UTF-8 sequence that starts at s[i], or 0 when it is not a
// valid one (overlong forms, surrogates and code points past U+10FFFF are
// not valid).
size_t utf8Length(std::string_view s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  auto cont = [&](size_t k) { return k < s.size() && (byte(k) & 0xC0) == 0x80; };
  unsigned char c = byte(i);
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(i + 1) || !cont(i + 2)) return 0;
    unsigned char c1 = byte(i + 1);
    if (c == 0xE0 && c1 < 0xA0) return 0;  // overlong
    if (c == 0xED && c1 > 0x9F) return 0;  // surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
    unsigned char c1 = byte(i + 1);
    if (c == 0xF0 && c1 < 0x90) return 0;  // overlong
    if (c == 0xF4 && c1 > 0x8F) return 0;  // past U+10FFFF
    return 4;
  }
  return 0;
}

void writeString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = utf8Length(s, i);
    if (n == 0) throw JsonError("Cannot write JSON: a text is not valid UTF-8");
    if (n > 1) {
      out.append(s.substr(i, n));
      i += n;
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0x0F];
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}

void writeDouble(std::string& out, double d) {
  if (!std::isfinite(d)) throw JsonError("Cannot write JSON: " + formatReal(d) + " has no JSON form");
  out += formatReal(d);
}

class Encoder {
 public:
  explicit Encoder(int maxDepth) : maxDepth_(maxDepth) {}
  std::string out;

  void write(const Value& v, int depth) {
    using K = Value::Kind;
    switch (v.kind()) {
      case K::kNull: out += "null"; return;
      case K::kInt: out += std::to_string(v.asInt()); return;
      case K::kDouble: writeDouble(out, v.asDouble()); return;
      case K::kBool: out += v.asBool() ? "true" : "false"; return;
      case K::kString: writeString(out, v.asString()); return;
      case K::kIntList: writeArray(v.asIntList(), depth, [&](int64_t x) { out += std::to_string(x); }); return;
      case K::kDoubleList: writeArray(v.asDoubleList(), depth, [&](double x) { writeDouble(out, x); }); return;
      case K::kBoolList: writeArray(v.asBoolList(), depth, [&](bool x) { out += x ? "true" : "false"; }); return;
      case K::kStringList: writeArray(v.asStringList(), depth, [&](const std::string& x) { writeString(out, x); }); return;
      case K::kList: writeArray(v.asList(), depth, [&](const Value& x) { write(x, depth + 1); }); return;
      case K::kMap: writeMap(v.asMap(), depth); return;
      case K::kBytes: unsupported("a byte list");
      case K::kKeyList: unsupported("a key list");
      case K::kDateTime:
      case K::kZonelessDateTime: unsupported("a date-time value");
      case K::kBigInt: unsupported("a big integer");
      case K::kAdapter: unsupported("an adapter value");
    }
    unsupported("this value");
  }

  void writeMap(const vorn::Map& map, int depth) {
    enter(depth);
    out += '{';
    bool first = true;
    for (const auto& entry : map.entries()) {
      if (!entry.key.isString()) throw JsonError("Cannot write JSON: a map key is not a text");
      if (!first) out += ',';
      first = false;
      writeString(out, entry.key.asString());
      out += ':';
      write(entry.value, depth + 1);
    }
    out += '}';
  }

 private:
  template <typename List, typename F>
  void writeArray(const List& list, int depth, F&& item) {
    enter(depth);
    out += '[';
    bool first = true;
    for (const auto& x : list) {
      if (!first) out += ',';
      first = false;
      item(x);
    }
    out += ']';
  }

  void enter(int depth) const {
    if (depth >= maxDepth_)
      throw JsonError("Cannot write JSON: nesting deeper than " + std::to_string(maxDepth_) + " levels");
  }

  [[noreturn]] static void unsupported(const std::string& what) {
    throw JsonError("Cannot write JSON: " + what + " has no JSON form");
  }

  int maxDepth_;
};

// ---- decoding ----

// Builds the value from the parser's events. Open arrays and objects wait on
// a stack, so a deep text costs heap, not call stack; the depth limit keeps
// the finished value's (recursive) destruction and encoding shallow.
class Builder : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit Builder(int maxDepth) : maxDepth_(maxDepth) {}

  Value take() { return std::move(root_); }
  const std::string& error() const { return error_; }

  bool null() override { return put(Value()); }
  bool boolean(bool v) override { return put(Value(v)); }
  bool number_integer(number_integer_t v) override { return put(Value(int64_t{v})); }
  bool number_unsigned(number_unsigned_t v) override {
    if (v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      return put(Value(static_cast<int64_t>(v)));
    return put(Value(static_cast<double>(v)));
  }
  bool number_float(number_float_t v, const string_t& text) override {
    if (!std::isfinite(v)) return stop("number out of range: " + text);
    return put(Value(v));
  }
  bool string(string_t& v) override { return put(Value(std::move(v))); }
  bool binary(binary_t&) override { return stop("binary values are not JSON"); }

  bool start_object(std::size_t) override {
    if (!enter()) return false;
    stack_.push_back(Open{Value(vorn::Map()), {}, {}});
    return true;
  }
  bool key(string_t& k) override {
    stack_.back().key = std::move(k);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override {
    if (!enter()) return false;
    stack_.push_back(Open{Value(vorn::List()), {}, {}});
    return true;
  }
  bool end_array() override { return close(); }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    // The library's message begins with its own error code in brackets.
    std::string what = ex.what();
    size_t close = what.find("] ");
    return stop(close == std::string::npos ? what : what.substr(close + 2));
  }

 private:
  struct Open {
    Value container;
    std::string key;                       // the pending key of an object
    std::unordered_set<std::string> keys;  // keys seen, to find repeats at once
  };

  bool enter() {
    if (static_cast<int>(stack_.size()) >= maxDepth_)
      return stop("nesting deeper than " + std::to_string(maxDepth_) + " levels");
    return true;
  }

  bool put(Value v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return true;
    }
    Open& top = stack_.back();
    if (top.container.isList()) {
      top.container.asList().push_back(std::move(v));
    } else if (top.keys.insert(top.key).second) {
      top.container.asMap().append(Value(std::move(top.key)), std::move(v));
    } else {
      top.container.asMap().set(Value(std::move(top.key)), std::move(v));
    }
    return true;
  }

  bool close() {
    Value done = std::move(stack_.back().container);
    stack_.pop_back();
    return put(std::move(done));
  }

  bool stop(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  int maxDepth_;
  std::vector<Open> stack_;
  Value root_;
  std::string error_;
};

}  // namespace

std::string encodeJson(const Value& value, int maxDepth) {
  Encoder encoder(maxDepth);
  encoder.write(value, 0);
  return std::move(encoder.out);
}

std::string encodeJson(const vorn::Map& map, int maxDepth) {
  Encoder encoder(maxDepth);
  encoder.writeMap(map, 0);
  return std::move(encoder.out);
}

Value decodeJson(std::string_view text, int maxDepth) {
  Builder builder(maxDepth);
  bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
  if (!ok) fail(builder.error().empty() ? "parse failed" : builder.error());
  return builder.take();
}

vorn::Map decodeJsonMap(std::string_view text, int maxDepth) {
  Value value = decodeJson(text, maxDepth);
  if (!value.isMap()) fail("expected an object");
  return std::move(value.asMap());
}

}  // namespace sorvanta
