/*
 * Resolves the theme mode and the platform's brightness to a light or a dark theme and fades the
 * shown colours towards it. Both setters end in retarget(), which moves the start and target of
 * the fade and starts the animation; each step of the animation then stores the blended theme and
 * announces it. Palette changes of the application arrive through an event filter and take the
 * same path as a call to setPlatformDark().
 */
#include "core/theme/theme_controller.h"

#include "core/theme/contrast.h"
#include "core/theme/fonts.h"

#include <QEvent>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>

ThemeController::ThemeController(QObject *parent)
    : QObject(parent), m_from(AppTheme::lightTheme()), m_to(m_from), m_current(m_from)
{
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    m_fade.setDuration(kTransitionMs);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_current = ThemeData::lerp(m_from, m_to, value.toReal());
        emit currentChanged();
    });
    // Without an application object there is no palette to read, and the platform counts as light.
    if (qGuiApp) {
        m_platformDark = paletteIsDark();
        qGuiApp->installEventFilter(this);
    }
}

ThemeController &ThemeController::instance()
{
    static ThemeController *controller = new ThemeController(qGuiApp);
    return *controller;
}

ThemeController *ThemeController::create(QQmlEngine *, QJSEngine *)
{
    ThemeController *controller = &instance();
    // C++ callers share this object through instance(), so the QML engine must not own and delete
    // it.
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    return controller;
}

void ThemeController::setMode(ThemeMode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit modeChanged();
    retarget();
}

void ThemeController::setPlatformDark(bool dark)
{
    if (m_platformDark == dark)
        return;
    m_platformDark = dark;
    emit platformDarkChanged();
    retarget();
}

bool ThemeController::isDark() const
{
    return m_to.dark;
}

bool ThemeController::paletteIsDark()
{
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightnessF() < 0.5;
}

bool ThemeController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qGuiApp && event->type() == QEvent::ApplicationPaletteChange)
        setPlatformDark(paletteIsDark());
    return QObject::eventFilter(watched, event);
}

void ThemeController::retarget()
{
    // The platform counts only in system mode. The result is compared with the target, not with
    // the colours on screen, so going from Dark to System on a dark platform starts no fade.
    const bool dark = m_mode == ThemeMode::Dark || (m_mode == ThemeMode::System && m_platformDark);
    if (dark == m_to.dark)
        return;
    // start() does nothing on a running animation, so a fade in progress has to be stopped first.
    m_fade.stop();
    m_from = m_current; // a change in mid-fade blends on from where it is
    m_to = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    emit darkChanged();
    m_fade.start();
}

QFont ThemeController::restyled(QFont font, qreal pixelSize, int weight)
{
    // A size of zero or less and a negative weight keep what the font has; 15.6 becomes 16 pixels.
    if (pixelSize > 0)
        font.setPixelSize(qRound(pixelSize));
    if (weight >= 0)
        font.setWeight(QFont::Weight(weight));
    return font;
}

QFont ThemeController::bodyFont(qreal pixelSize, int weight)
{
    return Fonts::body(pixelSize, QFont::Weight(weight));
}

QFont ThemeController::headingFont(qreal pixelSize, int weight)
{
    return Fonts::heading(pixelSize, QFont::Weight(weight));
}

QColor ThemeController::ink(const QColor &colour, const QColor &background)
{
    return Contrast::readableOn(colour, background, Contrast::kNormalText);
}

QColor ThemeController::largeInk(const QColor &colour, const QColor &background)
{
    return Contrast::readableOn(colour, background, Contrast::kLargeText);
}
