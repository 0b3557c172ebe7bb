// Every translation key the sources use is in every language. A key that
// no map holds shows on screen as the key itself, so a key forgotten in
// one language is caught here: the keys that the features declare (page
// and tab labels, permission titles and labels), every text literal inside
// a qsTr() of QML, and every other literal of the sources shaped like a key
// whose first part names a group of the maps. Literals that are permission
// keys, and prefixes that a key is made from ("common." + role), are not
// keys.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/app_features.h"
#include "app/core/controller_registry.h"
#include "app/core/session_controller.h"
#include "app/qt_app.h"
#include "i18n/app_translations.h"

namespace sorvanta {
namespace {

// A file's text literals, outside comments; `inQsTr` tells those written
// inside the parentheses of a qsTr() call.
struct Literal {
  QString text;
  bool inQsTr;
  int line;
};

std::vector<Literal> literalsOf(const QString& source) {
  std::vector<Literal> found;
  int line = 1;
  int qsTrDepth = 0;  // parentheses open since a qsTr(, 0 outside
  for (qsizetype i = 0; i < source.size(); ++i) {
    const QChar c = source[i];
    if (c == u'\n') ++line;
    if (c == u'/' && i + 1 < source.size() && source[i + 1] == u'/') {
      while (i + 1 < source.size() && source[i + 1] != u'\n') ++i;
      continue;
    }
    if (c == u'/' && i + 1 < source.size() && source[i + 1] == u'*') {
      for (i += 2; i + 1 < source.size() && !(source[i] == u'*' && source[i + 1] == u'/'); ++i) {
        if (source[i] == u'\n') ++line;
      }
      ++i;
      continue;
    }
    if (c == u'"' || c == u'\'') {  // a text (or a C++ character)
      QString text;
      for (++i; i < source.size() && source[i] != c && source[i] != u'\n'; ++i) {
        if (source[i] == u'\\' && i + 1 < source.size()) ++i;
        text += source[i];
      }
      if (i < source.size() && source[i] == u'\n') --i;  // counted on the next turn
      found.push_back({text, qsTrDepth > 0, line});
      continue;
    }
    if (qsTrDepth == 0 && QStringView(source).mid(i, 5) == QLatin1String("qsTr(")) {
      qsTrDepth = 1;
      i += 4;
      continue;
    }
    if (qsTrDepth > 0 && c == u'(') ++qsTrDepth;
    if (qsTrDepth > 0 && c == u')') --qsTrDepth;
  }
  return found;
}

TEST(UsedTextsTest, EveryKeyThatASourceUsesIsInEveryLanguage) {
  testing::qtApp();
  const std::vector<std::pair<const char*, const TranslationMap*>> languages = {
      {"en_us", &AppTranslations::enUs()}, {"pt_br", &AppTranslations::ptBr()}};

  static const QRegularExpression keyShape(QStringLiteral("^[a-z][a-z0-9_]*(\\.[a-z0-9_]+)+$"));
  QSet<QString> groups;
  for (const auto& [code, map] : languages) {
    for (const QString& key : map->keys()) groups.insert(key.section(u'.', 0, 0));
  }

  SessionController session;
  ControllerRegistry registry;
  AppFeatures app(&session, &registry);
  std::set<std::string> permissionKeys(app.tables().permissions.allKeys().begin(),
                                       app.tables().permissions.allKeys().end());

  // key -> where it is used
  std::map<QString, QString> used;
  for (const Feature& feature : app.features()) {
    const QString where = QStringLiteral("the feature ") + QLatin1String(feature.name);
    for (const PageDescriptor& page : feature.pages) used.emplace(page.labelKey, where);
    for (const SettingsTabDescriptor& tab : feature.settingsTabs) used.emplace(tab.labelKey, where);
    for (const PermissionGroup& group : feature.permissions) {
      used.emplace(QString::fromStdString(group.titleKey), where);
      for (const PermissionEntry& entry : group.entries) {
        used.emplace(QString::fromStdString(entry.labelKey), where);
      }
    }
  }
  QDirIterator files(QStringLiteral(SORVANTA_SOURCE_DIR "/src"),
                     {QStringLiteral("*.qml"), QStringLiteral("*.cc"), QStringLiteral("*.h")},
                     QDir::Files, QDirIterator::Subdirectories);
  int scanned = 0;
  while (files.hasNext()) {
    QFile file(files.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    ++scanned;
    const QString relative = file.fileName().mid(file.fileName().indexOf(QLatin1String("/src/")) + 1);
    for (const Literal& literal : literalsOf(QString::fromUtf8(file.readAll()))) {
      if (!keyShape.match(literal.text).hasMatch()) continue;
      const bool key = literal.inQsTr ||
                       (groups.contains(literal.text.section(u'.', 0, 0)) &&
                        !permissionKeys.count(literal.text.toStdString()) &&
                        !literal.text.endsWith(u'_'));
      if (key) used.emplace(literal.text, relative + u':' + QString::number(literal.line));
    }
  }
  EXPECT_GT(scanned, 100);
  EXPECT_GT(used.size(), 300u);
  for (const auto& [key, where] : used) {
    for (const auto& [code, map] : languages) {
      EXPECT_TRUE(map->contains(key)) << '"' << key.toStdString() << "\" (" << where.toStdString()
                                      << ") is missing in " << code;
    }
  }
}

}  // namespace
}  // namespace sorvanta
