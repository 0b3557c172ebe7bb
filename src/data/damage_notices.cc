#include "data/damage_notices.h"

#include <QFile>
#include <QSaveFile>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <utility>

#include "data/store_log.h"

namespace sorvanta {
namespace {

struct State {
  std::vector<DamageNotice> pending;
  QString file;
};

State& state() {
  static State s;
  return s;
}

const char* kindName(DamageNotice::Kind kind) {
  switch (kind) {
    case DamageNotice::Kind::setAside:
      return "setAside";
    case DamageNotice::Kind::lost:
      return "lost";
    case DamageNotice::Kind::skipped:
      return "skipped";
  }
  return "setAside";
}

DamageNotice::Kind kindOf(const std::string& name) {
  if (name == "lost") return DamageNotice::Kind::lost;
  if (name == "skipped") return DamageNotice::Kind::skipped;
  return DamageNotice::Kind::setAside;
}

void save() {
  const State& s = state();
  if (s.file.isEmpty()) return;
  nlohmann::json list = nlohmann::json::array();
  for (const DamageNotice& n : s.pending) {
    list.push_back({{"kind", kindName(n.kind)}, {"box", n.box}, {"records", n.records}, {"where", n.where}});
  }
  try {
    if (s.pending.empty()) {
      if (QFile::exists(s.file) && !QFile::remove(s.file)) throw std::runtime_error("cannot delete it");
      return;
    }
    const std::string text = list.dump(2);
    QSaveFile out(s.file);
    if (!out.open(QIODevice::WriteOnly)) throw std::runtime_error(out.errorString().toStdString());
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(text.data(), static_cast<qint64>(text.size()));
    if (!out.commit()) throw std::runtime_error(out.errorString().toStdString());
  } catch (const std::exception& e) {
    qCWarning(lcStore).noquote() << "DamageNotices: cannot keep the notices in" << s.file << "->" << e.what();
  }
}

void addPending(DamageNotice notice) {
  std::vector<DamageNotice>& pending = state().pending;
  if (std::find(pending.begin(), pending.end(), notice) != pending.end()) return;
  pending.push_back(std::move(notice));
  save();
}

}  // namespace

void DamageNotices::keepIn(const QString& path) {
  State& s = state();
  s.file = path;
  QFile in(path);
  if (!in.exists()) {
    if (!s.pending.empty()) save();
    return;
  }
  try {
    if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error(in.errorString().toStdString());
    const QByteArray bytes = in.readAll();
    std::vector<DamageNotice> kept;
    for (const nlohmann::json& n : nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size())) {
      kept.push_back({.kind = kindOf(n.at("kind").get<std::string>()),
                      .box = n.at("box").get<std::string>(),
                      .records = n.at("records").get<int64_t>(),
                      .where = n.at("where").get<std::string>()});
    }
    for (DamageNotice& n : s.pending) {
      if (std::find(kept.begin(), kept.end(), n) == kept.end()) kept.push_back(std::move(n));
    }
    s.pending = std::move(kept);
  } catch (const std::exception& e) {
    qCWarning(lcStore).noquote() << "DamageNotices: cannot read" << path << "->" << e.what();
  }
  save();
}

void DamageNotices::add(DamageNotice notice) {
  const QString where = notice.where.empty() ? QString() : " in " + QString::fromStdString(notice.where);
  qCWarning(lcStore).noquote() << "Box" << QString::fromStdString(notice.box) << "-> notice for the owner:"
                               << kindName(notice.kind) << notice.records << "record(s)" + where;
  addPending(std::move(notice));
}

void DamageNotices::addReport(const vorn::DamageReport& report) {
  DamageNotice notice{.kind = report.kind == vorn::DamageReport::Kind::kCutShort ? DamageNotice::Kind::lost
                                                                                : DamageNotice::Kind::setAside,
                      .box = report.box,
                      .records = report.records,
                      .where = report.keptIn};
  addPending(std::move(notice));
}

void DamageNotices::addSkipped(const std::string& box, size_t count) {
  const auto records = static_cast<int64_t>(count);
  std::erase_if(state().pending, [&](const DamageNotice& n) {
    return n.kind == DamageNotice::Kind::skipped && n.box == box && n.records < records;
  });
  add({.kind = DamageNotice::Kind::skipped, .box = box, .records = records, .where = {}});
}

std::vector<DamageNotice> DamageNotices::pending() { return state().pending; }

void DamageNotices::seen(size_t count) {
  std::vector<DamageNotice>& pending = state().pending;
  pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(std::min(count, pending.size())));
  save();
}

}  // namespace sorvanta
