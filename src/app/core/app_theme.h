// The light and dark themes: the colours and text styles that screens read,
// following AppSettingsController::isDarkMode. QML reads it as AppTheme;
// the Material style of the window takes its base colours from here.
#ifndef SORVANTA_APP_CORE_APP_THEME_H_
#define SORVANTA_APP_CORE_APP_THEME_H_

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include "app/core/qml_singleton.h"

namespace sorvanta {

class AppSettingsController;

class AppTheme : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool isDark READ isDark NOTIFY changed)
  Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
  Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)

  // Fixed colours, the same in both themes.
  Q_PROPERTY(QColor primary READ primary CONSTANT)
  Q_PROPERTY(QColor secondary READ secondary CONSTANT)
  Q_PROPERTY(QColor error READ error CONSTANT)
  Q_PROPERTY(QColor success READ success CONSTANT)
  Q_PROPERTY(QColor warning READ warning CONSTANT)
  Q_PROPERTY(QColor grey READ grey CONSTANT)

  // Colours that follow the theme.
  Q_PROPERTY(QColor pageBackground READ pageBackground NOTIFY changed)
  Q_PROPERTY(QColor surface READ surface NOTIFY changed)
  Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
  Q_PROPERTY(QColor text READ text NOTIFY changed)
  Q_PROPERTY(QColor icon READ icon NOTIFY changed)
  Q_PROPERTY(QColor card READ card NOTIFY changed)
  Q_PROPERTY(QColor dialog READ dialog NOTIFY changed)
  Q_PROPERTY(QColor titleBar READ titleBar NOTIFY changed)
  Q_PROPERTY(QColor titleBarIcons READ titleBarIcons NOTIFY changed)
  Q_PROPERTY(QColor inputFill READ inputFill NOTIFY changed)
  Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY changed)
  Q_PROPERTY(QColor accentInk READ accentInk NOTIFY changed)

  // Text styles (sizes in points of the window, weights as in CSS).
  Q_PROPERTY(int iconSize READ iconSize CONSTANT)
  Q_PROPERTY(int headlineSmallSize READ headlineSmallSize CONSTANT)
  Q_PROPERTY(int titleLargeSize READ titleLargeSize CONSTANT)
  Q_PROPERTY(int titleMediumSize READ titleMediumSize CONSTANT)
  Q_PROPERTY(int bodyLargeSize READ bodyLargeSize CONSTANT)
  Q_PROPERTY(int bodyMediumSize READ bodyMediumSize CONSTANT)
  Q_PROPERTY(int bodySmallSize READ bodySmallSize CONSTANT)
  Q_PROPERTY(int titleBarTextSize READ titleBarTextSize CONSTANT)

 public:
  // Follows `settings` when given; otherwise stays light until setDark().
  explicit AppTheme(AppSettingsController* settings = nullptr,
                    QObject* parent = nullptr);
  ~AppTheme() override;

  // The newest theme alive, or nullptr.
  static AppTheme* instance();
  // QML's view of the one instance (see qml_singleton.h).
  static AppTheme* create(QQmlEngine*, QJSEngine*) { return qmlSingletonInstance(instance()); }

  bool isDark() const { return isDark_; }
  void setDark(bool dark);

  static QString fontFamily() { return QStringLiteral("Inter"); }
  static QString iconFontFamily() { return QStringLiteral("Material Icons"); }

  static QColor primary() { return QColor(0x0A, 0x5A, 0xFF); }
  static QColor secondary() { return QColor(0xFE, 0x99, 0x01); }
  static QColor error() { return QColor(0xF4, 0x43, 0x36); }
  static QColor success() { return QColor(0x4C, 0xAF, 0x50); }
  static QColor warning() { return QColor(0xFF, 0x98, 0x00); }
  static QColor grey() { return QColor(0x9E, 0x9E, 0x9E); }

  QColor pageBackground() const;
  QColor surface() const;
  QColor onSurface() const;
  QColor text() const;
  QColor icon() const { return text(); }
  QColor card() const;
  QColor dialog() const;
  QColor titleBar() const;
  QColor titleBarIcons() const;
  QColor inputFill() const;
  QColor primaryContainer() const;
  // The accent as the colour of text and icons: the primary blue in the
  // light theme; in the dark theme a lighter blue, which reads at 4.5:1 or
  // more on the dark page, cards, dialogs and the sidebar (the primary
  // blue itself gives 2.7:1 to 3.1:1 there). Fills keep the primary blue.
  QColor accentInk() const;

  // `ink` made readable on `background`: unchanged when their contrast
  // ratio is at least `minRatio` (4.5, what body text needs), else mixed
  // toward white on a dark background or black on a light one, in steps of
  // 5 %, until it is.
  Q_INVOKABLE static QColor readableInk(const QColor& ink, const QColor& background,
                                        double minRatio = 4.5);
  // The contrast ratio of two opaque colours (1 to 21).
  static double contrastRatio(const QColor& a, const QColor& b);

  static int iconSize() { return 28; }
  static int headlineSmallSize() { return 24; }
  static int titleLargeSize() { return 18; }
  static int titleMediumSize() { return 16; }
  static int bodyLargeSize() { return 16; }
  static int bodyMediumSize() { return 14; }
  static int bodySmallSize() { return 12; }
  static int titleBarTextSize() { return 18; }

 signals:
  void changed();

 private:
  bool isDark_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_APP_THEME_H_
