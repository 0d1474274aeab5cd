#pragma once

#include "core/theme/app_theme.h"
#include "core/theme/theme_mode.h"

#include <QObject>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;


// The theme the window shows. Follows the theme mode (and the platform's
// brightness in system mode) and blends from the old to the new theme over
// 200 ms whenever the resolved theme changes.
class ThemeController : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    Q_PROPERTY(ThemeModes::Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool platformDark READ platformDark WRITE setPlatformDark NOTIFY platformDarkChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)
    Q_PROPERTY(ThemeData current READ current NOTIFY currentChanged)
    Q_PROPERTY(int transitionDuration READ transitionDuration CONSTANT)
    Q_PROPERTY(TextSizes textSize READ textSize CONSTANT)

public:
    static constexpr int kTransitionMs = 200;

    // No default: QML would build its own instance instead of calling create().
    explicit ThemeController(QObject *parent);

    static ThemeController &instance();
    static ThemeController *create(QQmlEngine *, QJSEngine *);

    ThemeMode mode() const { return m_mode; }
    void setMode(ThemeMode mode);

    bool platformDark() const { return m_platformDark; }
    void setPlatformDark(bool dark);

    // The theme being faded to (or shown).
    bool isDark() const;
    const ThemeData &current() const { return m_current; }
    int transitionDuration() const { return kTransitionMs; }
    TextSizes textSize() const { return {}; }
    bool isTransitioning() const { return m_fade.state() == QAbstractAnimation::Running; }

    // A theme font at another size or weight, keeping its CJK and emoji
    // fallbacks (QML cannot set `font:` and then `font.pixelSize` in 6.4).
    Q_INVOKABLE static QFont restyled(QFont font, qreal pixelSize, int weight = -1);
    // The body (Inter) and heading (Outfit) families with their fallbacks.
    Q_INVOKABLE static QFont bodyFont(qreal pixelSize, int weight = QFont::Normal);
    Q_INVOKABLE static QFont headingFont(qreal pixelSize, int weight = QFont::DemiBold);
    Q_INVOKABLE static QColor categoryColor(const QString &categoryId) { return AppTheme::categoryColor(categoryId); }
    // A swatch colour (a category, a quiz mode) shown as text: lightened or
    // darkened just enough to read on `background`. The background is passed
    // from QML (e.g. Theme.current.card) so that bindings follow theme changes.
    Q_INVOKABLE static QColor ink(const QColor &colour, const QColor &background);
    // The same for large text (24 px, or bold from 18.66 px).
    Q_INVOKABLE static QColor largeInk(const QColor &colour, const QColor &background);

    // Reads the platform's brightness from the application palette.
    static bool paletteIsDark();

signals:
    void modeChanged();
    void platformDarkChanged();
    void darkChanged();
    void currentChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retarget();

    ThemeMode m_mode = ThemeMode::Light;
    bool m_platformDark = false;
    ThemeData m_from;
    ThemeData m_to;
    ThemeData m_current;
    QVariantAnimation m_fade;
};
