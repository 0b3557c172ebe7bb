#include "spreadsheets/xml_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace sorvanta::xlsx {

namespace {

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '_' || c == ':' || c == '-' || c == '.';
}

bool isNameStart(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

// A character that XML 1.0 lets a document hold.
bool isXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int more;
    char32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (end - p <= more) return false;
    for (int i = 1; i <= more; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    p += more + 1;
  }
  return true;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

XmlReader::XmlReader(std::string_view text) : in_(text) {
  if (in_.size() >= 3 && std::memcmp(in_.data(), "\xEF\xBB\xBF", 3) == 0) pos_ = 3;
  if (!isValidUtf8(in_.substr(pos_))) fail("not UTF-8");
  checked_ = in_.size();
}

XmlReader::XmlReader(Source source, size_t maxHeld)
    : source_(std::move(source)), maxHeld_(std::max<size_t>(maxHeld, 16)), ended_(false) {
  while (!ended_ && held_.size() < 3) refill();
  if (in_.size() >= 3 && std::memcmp(in_.data(), "\xEF\xBB\xBF", 3) == 0) pos_ = checked_ = 3;
}

void XmlReader::fail(const char* what) const {
  throw XmlError(std::string("XML: ") + what + " at byte " + std::to_string(consumed_ + pos_));
}

void XmlReader::refill() {
  constexpr size_t kChunk = 64 * 1024;
  if (pos_ > 0) {
    held_.erase(0, pos_);
    consumed_ += pos_;
    checked_ -= std::min(checked_, pos_);
    pos_ = 0;
  }
  if (held_.size() >= maxHeld_) fail("markup or text longer than the limit");
  const size_t had = held_.size();
  const size_t room = std::min(kChunk, maxHeld_ - had);
  held_.resize(had + room);
  const size_t got = source_(held_.data() + had, room);
  held_.resize(had + std::min(got, room));
  if (got == 0) ended_ = true;
  in_ = held_;
}

size_t XmlReader::pieceEnd() const {
  constexpr size_t kNone = std::string_view::npos;
  if (pos_ >= in_.size()) return kNone;
  if (in_[pos_] != '<') return in_.find('<', pos_);  // text runs up to the next markup
  const std::string_view rest = in_.substr(pos_);
  // Enough to tell "<![CDATA[" and "<!--" from one another and from a tag.
  if (rest.size() < 9) return kNone;
  auto after = [&](std::string_view close, size_t from) {
    const size_t at = in_.find(close, pos_ + from);
    return at == kNone ? kNone : at + close.size();
  };
  if (rest.starts_with("<?")) return after("?>", 2);
  if (rest.starts_with("<!--")) return after("-->", 4);
  if (rest.starts_with("<![CDATA[")) return after("]]>", 9);
  if (rest.starts_with("<!")) return pos_ + 2;
  char quote = 0;  // a tag ends at the first ">" outside attribute values
  for (size_t i = pos_ + 1; i < in_.size(); ++i) {
    const char c = in_[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return kNone;
}

void XmlReader::holdNextPiece() {
  size_t end = pieceEnd();
  while (end == std::string_view::npos && !ended_) {
    refill();
    end = pieceEnd();
  }
  if (end == std::string_view::npos) end = in_.size();
  if (end > checked_) {
    if (!isValidUtf8(in_.substr(checked_, end - checked_))) fail("not UTF-8");
    checked_ = end;
  }
}

const XmlAttribute* XmlReader::attribute(std::string_view localName) const {
  for (const XmlAttribute& a : attributes_) {
    if (a.name == localName) return &a;
  }
  return nullptr;
}

XmlReader::Event XmlReader::next() {
  if (pendingEnd_) {
    pendingEnd_ = false;
    open_.pop_back();
    return Event::kEnd;
  }
  while (true) {
    if (!ended_) holdNextPiece();
    if (pos_ >= in_.size()) {
      if (!open_.empty()) fail("unexpected end of document");
      if (!rootSeen_) fail("no root element");
      return Event::kEof;
    }
    if (in_[pos_] != '<') {
      if (!open_.empty()) return readText();
      // Only white space may stand outside the root element.
      for (; pos_ < in_.size() && in_[pos_] != '<'; ++pos_) {
        if (!isXmlSpace(in_[pos_])) fail("text outside the root element");
      }
      continue;
    }
    const std::string_view rest = in_.substr(pos_);
    if (rest.starts_with("<?")) {
      skipProcessingInstruction();
    } else if (rest.starts_with("<!--")) {
      skipComment();
    } else if (rest.starts_with("<![CDATA[")) {
      if (open_.empty()) fail("CDATA outside the root element");
      return readCdata();
    } else if (rest.starts_with("<!")) {
      fail("document type or declaration");
    } else if (rest.starts_with("</")) {
      readEndTag();
      return Event::kEnd;
    } else {
      readStartTag();
      return Event::kStart;
    }
  }
}

XmlReader::Event XmlReader::readText() {
  text_.clear();
  while (pos_ < in_.size() && in_[pos_] != '<') {
    const char c = in_[pos_];
    if (c == '&') {
      appendReference(text_);
      continue;
    }
    if (c == '>' && text_.ends_with("]]")) fail("\"]]>\" in text");
    text_ += c;
    ++pos_;
  }
  return Event::kText;
}

void XmlReader::skipProcessingInstruction() {
  const size_t end = in_.find("?>", pos_ + 2);
  if (end == std::string_view::npos) fail("unterminated processing instruction");
  pos_ = end + 2;
}

void XmlReader::skipComment() {
  const size_t end = in_.find("-->", pos_ + 4);
  if (end == std::string_view::npos) fail("unterminated comment");
  pos_ = end + 3;
}

XmlReader::Event XmlReader::readCdata() {
  const size_t start = pos_ + 9;
  const size_t end = in_.find("]]>", start);
  if (end == std::string_view::npos) fail("unterminated CDATA section");
  text_.assign(in_.substr(start, end - start));
  pos_ = end + 3;
  return Event::kText;
}

std::string_view XmlReader::readName() {
  const size_t start = pos_;
  if (pos_ >= in_.size() || !isNameStart(in_[pos_])) fail("name expected");
  while (pos_ < in_.size() && isNameChar(in_[pos_])) ++pos_;
  return in_.substr(start, pos_ - start);
}

void XmlReader::splitName(std::string_view qualified, std::string_view& prefix,
                          std::string_view& local) {
  const size_t colon = qualified.find(':');
  if (colon == std::string_view::npos) {
    prefix = {};
    local = qualified;
    return;
  }
  prefix = qualified.substr(0, colon);
  local = qualified.substr(colon + 1);
  if (prefix.empty() || local.empty() || local.find(':') != std::string_view::npos) {
    fail("bad qualified name");
  }
}

void XmlReader::skipSpaces() {
  while (pos_ < in_.size() && isXmlSpace(in_[pos_])) ++pos_;
}

void XmlReader::readStartTag() {
  if (open_.empty() && rootSeen_) fail("second root element");
  ++pos_;  // '<'
  const std::string_view qualified = readName();
  splitName(qualified, prefix_, name_);
  attributes_.clear();
  while (true) {
    const size_t before = pos_;
    skipSpaces();
    if (pos_ >= in_.size()) fail("unterminated start tag");
    const char c = in_[pos_];
    if (c == '>') {
      ++pos_;
      break;
    }
    if (c == '/') {
      if (pos_ + 1 >= in_.size() || in_[pos_ + 1] != '>') fail("bad empty-element tag");
      pos_ += 2;
      pendingEnd_ = true;
      break;
    }
    if (pos_ == before) fail("space expected before an attribute");
    XmlAttribute a;
    splitName(readName(), a.prefix, a.name);
    skipSpaces();
    if (pos_ >= in_.size() || in_[pos_] != '=') fail("\"=\" expected");
    ++pos_;
    skipSpaces();
    if (pos_ >= in_.size() || (in_[pos_] != '"' && in_[pos_] != '\'')) fail("quote expected");
    const char quote = in_[pos_++];
    while (true) {
      if (pos_ >= in_.size()) fail("unterminated attribute value");
      const char v = in_[pos_];
      if (v == quote) {
        ++pos_;
        break;
      }
      if (v == '<') fail("\"<\" in an attribute value");
      if (v == '&') {
        appendReference(a.value);
        continue;
      }
      // Attribute-value normalisation: white space characters become blanks.
      a.value += (v == '\t' || v == '\n' || v == '\r') ? ' ' : v;
      ++pos_;
    }
    for (const XmlAttribute& other : attributes_) {
      if (other.name == a.name && other.prefix == a.prefix) fail("repeated attribute");
    }
    attributes_.push_back(std::move(a));
  }
  if (open_.size() >= kMaxDepth) fail("elements nested too deep");
  rootSeen_ = true;
  open_.emplace_back(qualified);
}

void XmlReader::readEndTag() {
  pos_ += 2;  // "</"
  const std::string_view qualified = readName();
  skipSpaces();
  if (pos_ >= in_.size() || in_[pos_] != '>') fail("unterminated end tag");
  ++pos_;
  if (open_.empty() || open_.back() != qualified) fail("mismatched end tag");
  splitName(qualified, prefix_, name_);
  open_.pop_back();
}

void XmlReader::appendReference(std::string& out) {
  const size_t semicolon = in_.find(';', pos_);
  if (semicolon == std::string_view::npos || semicolon - pos_ > 12) fail("bad reference");
  const std::string_view ref = in_.substr(pos_ + 1, semicolon - pos_ - 1);
  pos_ = semicolon + 1;
  if (ref == "lt") {
    out += '<';
  } else if (ref == "gt") {
    out += '>';
  } else if (ref == "amp") {
    out += '&';
  } else if (ref == "quot") {
    out += '"';
  } else if (ref == "apos") {
    out += '\'';
  } else if (ref.size() >= 2 && ref[0] == '#') {
    const bool hex = ref[1] == 'x';
    const std::string_view digits = ref.substr(hex ? 2 : 1);
    if (digits.empty()) fail("bad character reference");
    uint32_t cp = 0;
    for (char d : digits) {
      uint32_t v;
      if (d >= '0' && d <= '9') {
        v = static_cast<uint32_t>(d - '0');
      } else if (hex && d >= 'a' && d <= 'f') {
        v = static_cast<uint32_t>(d - 'a' + 10);
      } else if (hex && d >= 'A' && d <= 'F') {
        v = static_cast<uint32_t>(d - 'A' + 10);
      } else {
        fail("bad character reference");
      }
      cp = cp * (hex ? 16 : 10) + v;
      if (cp > 0x10FFFF) fail("character reference out of range");
    }
    if (!isXmlChar(cp)) fail("character reference to a character XML forbids");
    appendUtf8(out, cp);
  } else {
    fail("undeclared entity");
  }
}

std::string XmlReader::readElementText() {
  std::string out;
  const size_t level = open_.size();
  while (true) {
    const Event e = next();
    if (e == Event::kText) out += text_;
    if (e == Event::kEnd && open_.size() < level) return out;
    if (e == Event::kEof) fail("unexpected end of document");
  }
}

void XmlReader::skipElement() {
  const size_t level = open_.size();
  while (true) {
    const Event e = next();
    if (e == Event::kEnd && open_.size() < level) return;
    if (e == Event::kEof) fail("unexpected end of document");
  }
}

}  // namespace sorvanta::xlsx
