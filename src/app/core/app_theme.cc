#include "app/core/app_theme.h"

#include <algorithm>
#include <cmath>

#include "app/core/app_settings_controller.h"

namespace sorvanta {
namespace {
AppTheme* g_theme = nullptr;
const QColor kLightText(0x4D, 0x4C, 0x53);
const QColor kDarkPage(0x13, 0x1F, 0x36);
const QColor kDarkContainer(0x1B, 0x2A, 0x47);
}  // namespace

AppTheme::AppTheme(AppSettingsController* settings, QObject* parent)
    : QObject(parent) {
  g_theme = this;
  if (settings) {
    isDark_ = settings->isDarkMode();
    connect(settings, &AppSettingsController::isDarkModeChanged, this,
            &AppTheme::setDark);
  }
}

AppTheme::~AppTheme() {
  if (g_theme == this) g_theme = nullptr;
}

AppTheme* AppTheme::instance() { return g_theme; }

void AppTheme::setDark(bool dark) {
  if (dark == isDark_) return;
  isDark_ = dark;
  emit changed();
}

QColor AppTheme::pageBackground() const {
  return isDark_ ? kDarkPage : QColor(0xEE, 0xEE, 0xEE);
}
QColor AppTheme::surface() const {
  return isDark_ ? QColor(0x12, 0x12, 0x12) : QColor(Qt::white);
}
QColor AppTheme::onSurface() const { return isDark_ ? QColor(Qt::white) : QColor(Qt::black); }
QColor AppTheme::text() const { return isDark_ ? QColor(Qt::white) : kLightText; }
QColor AppTheme::card() const { return isDark_ ? kDarkContainer : QColor(Qt::white); }
QColor AppTheme::dialog() const { return isDark_ ? kDarkPage : QColor(Qt::white); }
QColor AppTheme::titleBar() const { return isDark_ ? kDarkContainer : primary(); }
QColor AppTheme::titleBarIcons() const {
  if (isDark_) return QColor(Qt::white);
  QColor c = kLightText;
  c.setAlphaF(0.5);
  return c;
}
QColor AppTheme::inputFill() const {
  if (!isDark_) return QColor(Qt::transparent);
  QColor c = primary();
  c.setAlphaF(0.5);
  return c;
}
QColor AppTheme::accentInk() const {
  // The primary blue mixed 40 % toward white.
  return isDark_ ? QColor(0x6C, 0x9C, 0xFF) : primary();
}
QColor AppTheme::primaryContainer() const {
  return isDark_ ? kDarkContainer : QColor(0xDB, 0xE1, 0xFF);
}

namespace {

double channel(double v) {
  return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

}  // namespace

double AppTheme::contrastRatio(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor AppTheme::readableInk(const QColor& ink, const QColor& background, double minRatio) {
  const QColor toward = luminance(background) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
  QColor mixed = ink;
  for (int step = 1; step <= 20 && contrastRatio(mixed, background) < minRatio; ++step) {
    const double t = step * 0.05;
    mixed = QColor::fromRgbF(ink.redF() * (1 - t) + toward.redF() * t,
                             ink.greenF() * (1 - t) + toward.greenF() * t,
                             ink.blueF() * (1 - t) + toward.blueF() * t);
  }
  return mixed;
}

}  // namespace sorvanta
