// XmlReader: a small pull reader for the XML parts of a workbook.
//
// It reads a part held whole in memory, or one given in chunks by a source
// as it inflates, and hands out one event at a time: the start of an
// element (with its attributes), the end of an element, or a run of text.
// Reading from a source, it holds one piece of markup or one run of text
// at a time (with the chunk being read): a piece longer than the limit
// given fails, so memory stays bounded whatever the part's size. Names are split at ":" into prefix and local name and
// compared by local name, so "x:row" and "row" read alike; namespaces are
// not resolved (transitional and strict workbooks use the same local names).
//
// Only what workbook parts need is accepted, and anything else fails with
// XmlError, never guessed at:
//   - UTF-8 only (a UTF-8 byte-order mark is skipped); bytes that are not
//     valid UTF-8 fail;
//   - no document type declaration and no entity declaration: "<!DOCTYPE"
//     or any "<!" other than a comment or a CDATA section fails, so no
//     entity can expand;
//   - references: the five predefined entities and numeric character
//     references to characters XML allows; any other "&name;" fails;
//   - elements must nest properly, at most kMaxDepth deep.
// Comments and processing instructions (the "<?xml ...?>" declaration
// among them) are passed over.
//
// Plain C++; the reader keeps a view of a text given whole, which must
// outlive it.
#ifndef SORVANTA_SPREADSHEETS_XML_READER_H_
#define SORVANTA_SPREADSHEETS_XML_READER_H_

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sorvanta::xlsx {

class XmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct XmlAttribute {
  std::string_view prefix;  // "" when the name has none
  std::string_view name;    // the local name
  std::string value;        // references replaced
};

class XmlReader {
 public:
  enum class Event { kStart, kEnd, kText, kEof };
  static constexpr size_t kMaxDepth = 256;
  // Fills up to `capacity` bytes at `buffer`; gives how many, 0 at the end.
  // May throw; the reader passes the exception on.
  using Source = std::function<size_t(char* buffer, size_t capacity)>;

  explicit XmlReader(std::string_view text);
  // Reads from `source`, holding at most `maxHeld` bytes of it at a time.
  XmlReader(Source source, size_t maxHeld);

  // The next event. After kStart: name(), prefix() and attributes() describe
  // the element; an empty element ("<a/>") gives kStart and then kEnd.
  // After kEnd: name() and prefix() of the element that ended. Names (the
  // attributes' too) are valid until the next call. After kText:
  // text() holds the run (references replaced, CDATA taken as it is);
  // several runs may follow one another. kEof once the document has ended,
  // and again on every later call. Throws XmlError on malformed input,
  // including text or a second element after the root element.
  Event next();

  std::string_view name() const { return name_; }
  std::string_view prefix() const { return prefix_; }
  const std::vector<XmlAttribute>& attributes() const { return attributes_; }
  // The attribute with this local name (the first one when several
  // prefixes carry it), or null.
  const XmlAttribute* attribute(std::string_view localName) const;
  const std::string& text() const { return text_; }
  // How many elements are open (the element just started counts).
  size_t depth() const { return open_.size(); }

  // Reads on to the end of the element that the last kStart began and gives
  // the text of every run inside it, nested elements included.
  std::string readElementText();
  // Reads on to the end of the element that the last kStart began.
  void skipElement();

 private:
  Event readText();
  void readStartTag();
  void readEndTag();
  void skipComment();
  void skipProcessingInstruction();
  Event readCdata();
  void splitName(std::string_view qualified, std::string_view& prefix, std::string_view& local);
  std::string_view readName();
  void skipSpaces();
  void appendReference(std::string& out);
  [[noreturn]] void fail(const char* what) const;
  // Reading from a source: makes sure the piece of markup or the run of
  // text at pos_ is held whole (or the source has ended) and checked as
  // UTF-8.
  void holdNextPiece();
  // Where the piece at pos_ ends, if it is held whole.
  size_t pieceEnd() const;
  // Drops what was read and appends the next chunk of the source.
  void refill();

  std::string_view in_;
  size_t pos_ = 0;
  // Reading from a source: in_ views held_; consumed_ bytes of the source
  // came before it; the first checked_ bytes are valid UTF-8.
  Source source_;
  std::string held_;
  size_t maxHeld_ = 0;
  size_t consumed_ = 0;
  size_t checked_ = 0;
  bool ended_ = true;
  bool rootSeen_ = false;
  bool pendingEnd_ = false;  // an empty element's kEnd is due
  std::vector<std::string> open_;  // qualified names of open elements
  std::string_view name_;
  std::string_view prefix_;
  std::vector<XmlAttribute> attributes_;
  std::string text_;
};

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);

// Appends the UTF-8 form of the code point (which must be valid).
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace sorvanta::xlsx

#endif  // SORVANTA_SPREADSHEETS_XML_READER_H_
