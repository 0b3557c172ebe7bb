#include "spreadsheets/workbook.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

namespace sorvanta::xlsx {

uint32_t TextPool::add(std::string_view text) {
  spans_.emplace_back(static_cast<uint32_t>(bytes_.size()), static_cast<uint32_t>(text.size()));
  bytes_.append(text);
  return static_cast<uint32_t>(spans_.size() - 1);
}

std::string_view TextPool::at(uint32_t index) const {
  if (index >= spans_.size()) return {};
  const auto [offset, length] = spans_[index];
  return std::string_view(bytes_).substr(offset, length);
}

Sheet::Sheet(std::string name, std::shared_ptr<const TextPool> texts)
    : name_(std::move(name)), texts_(std::move(texts)) {}

std::span<const Cell> Sheet::row(uint32_t index) const {
  auto it = std::lower_bound(rows_.begin(), rows_.end(), index,
                             [](const Row& r, uint32_t i) { return r.index < i; });
  if (it == rows_.end() || it->index != index) return {};
  return it->cells;
}

const Cell* Sheet::cell(uint32_t row, uint32_t column) const {
  const std::span<const Cell> cells = this->row(row);
  auto it = std::lower_bound(cells.begin(), cells.end(), column,
                             [](const Cell& c, uint32_t col) { return c.column < col; });
  if (it == cells.end() || it->column != column) return nullptr;
  return &*it;
}

std::string_view Sheet::textOf(const Cell& cell) const {
  return texts_ ? texts_->at(cell.text) : std::string_view();
}

const Sheet* Workbook::sheet(std::string_view name) const {
  for (const Sheet& s : sheets) {
    if (s.name() == name) return &s;
  }
  return nullptr;
}

std::string realNumberText(double value) {
  // The shortest round-trip digits and exponent, then laid out by hand.
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  if (ec != std::errc()) return "0.0";
  const std::string_view sci(buf, static_cast<size_t>(end - buf));
  if (sci == "inf" || sci == "-inf" || sci == "nan" || sci == "-nan") return std::string(sci);
  const size_t e = sci.find('e');
  std::string_view mantissa = sci.substr(0, e);
  const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
  std::string sign;
  if (!mantissa.empty() && mantissa.front() == '-') {
    sign = "-";
    mantissa.remove_prefix(1);
  }
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits += c;
  }
  if (exponent < -6 || exponent > 20) {
    std::string out = sign + digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exponent < 0 ? "e-" : "e+";
    out += std::to_string(std::abs(exponent));
    return out;
  }
  std::string out = sign;
  if (exponent < 0) {
    out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    return out;
  }
  const auto whole = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= whole) {
    out += digits + std::string(whole - digits.size(), '0') + ".0";
  } else {
    out += digits.substr(0, whole) + "." + digits.substr(whole);
  }
  return out;
}

std::string cellText(const Sheet& sheet, const Cell* cell) {
  if (!cell) return {};
  switch (cell->kind) {
    case CellKind::kText:
    case CellKind::kError:
    case CellKind::kDate:
      return std::string(sheet.textOf(*cell));
    case CellKind::kWholeNumber:
      return std::to_string(cell->whole);
    case CellKind::kRealNumber:
      return realNumberText(cell->real);
    case CellKind::kBoolean:
      return cell->boolean ? "true" : "false";
  }
  return {};
}

}  // namespace sorvanta::xlsx
