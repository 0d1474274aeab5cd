#include "views/window_placement.h"

#include "core/platform/preference_store.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace WindowPlacement {

namespace {

const QString kX = QStringLiteral("window_x");
const QString kY = QStringLiteral("window_y");
const QString kWidth = QStringLiteral("window_width");
const QString kHeight = QStringLiteral("window_height");
const QString kMaximized = QStringLiteral("window_maximized");

// A saved frame still counts as on this screen while a good piece of it lies
// in the free area (a monitor that is gone leaves none).
bool reachable(const QRect &frame, const QRect &available)
{
    const QRect seen = frame.intersected(available);
    return seen.width() >= std::min(120, frame.width()) && seen.height() >= std::min(40, frame.height());
}

} // namespace

QSize minimumFor(const QRect &available)
{
    return kMinimumSize.boundedTo(available.size());
}

QRect initialGeometry(const std::optional<QRect> &saved, const QRect &available)
{
    const QSize least = minimumFor(available);
    const bool known = saved && saved->isValid();
    const bool keep = known && reachable(*saved, available);
    // The saved size is kept even when its place is not.
    const QSize size = (known ? saved->size() : kPreferredSize).expandedTo(least).boundedTo(available.size());
    QRect frame(QPoint(), size);
    if (!keep) {
        frame.moveCenter(available.center());
        return frame;
    }
    // Keep the place, pulled back inside the free area.
    frame.moveTopLeft(saved->topLeft());
    if (frame.right() > available.right())
        frame.moveRight(available.right());
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    return frame;
}

QRect fitWithDecoration(const QRect &geometry, const QMargins &decoration, const QRect &available)
{
    const QRect room = available.marginsRemoved(decoration);
    if (room.isEmpty() || room.contains(geometry))
        return geometry;
    QRect frame(geometry.topLeft(), geometry.size().boundedTo(room.size()));
    if (frame.right() > room.right())
        frame.moveRight(room.right());
    if (frame.bottom() > room.bottom())
        frame.moveBottom(room.bottom());
    if (frame.left() < room.left())
        frame.moveLeft(room.left());
    if (frame.top() < room.top())
        frame.moveTop(room.top());
    return frame;
}

std::optional<Saved> load(const PreferenceStore &preferences)
{
    const auto x = preferences.getInt(kX);
    const auto y = preferences.getInt(kY);
    const auto width = preferences.getInt(kWidth);
    const auto height = preferences.getInt(kHeight);
    if (!x || !y || !width || !height)
        return std::nullopt;
    // Values from a file: anything outside a sane range reads as absent.
    constexpr qint64 kFar = 100000;
    if (*width <= 0 || *height <= 0 || *width > kFar || *height > kFar || qAbs(*x) > kFar || qAbs(*y) > kFar)
        return std::nullopt;
    return Saved{QRect(int(*x), int(*y), int(*width), int(*height)), preferences.getBool(kMaximized).value_or(false)};
}

void save(PreferenceStore &preferences, const Saved &saved)
{
    if (!saved.geometry.isValid())
        return;
    preferences.setInt(kX, saved.geometry.x());
    preferences.setInt(kY, saved.geometry.y());
    preferences.setInt(kWidth, saved.geometry.width());
    preferences.setInt(kHeight, saved.geometry.height());
    preferences.setBool(kMaximized, saved.maximized);
}

} // namespace WindowPlacement

WindowKeeper::WindowKeeper(QWindow *window, PreferenceStore &preferences, QObject *parent)
    : QObject(parent), m_window(window), m_preferences(preferences)
{
    // One write after a drag or resize ends, not one per step.
    m_settle.setSingleShot(true);
    m_settle.setInterval(1000);
    connect(&m_settle, &QTimer::timeout, this, &WindowKeeper::save);
    track();
    for (auto signal : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(window, signal, this, &WindowKeeper::track);
    connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        // Some platforms resize before they report the new state: a last
        // "normal" frame that fills the screen was already the maximised one.
        const QScreen *screen = m_window ? m_window->screen() : nullptr;
        if (state != Qt::WindowNoState && screen && m_normal == m_window->geometry()
            && m_normal.size().expandedTo(screen->availableSize()) == m_normal.size())
            m_normal = m_previous;
        track();
        m_settle.start();
    });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &WindowKeeper::save);
}

// A maximised or full-screen window reports the screen's size; the frame to
// come back to is the last normal one.
void WindowKeeper::track()
{
    if (!m_window || m_window->windowStates() != Qt::WindowNoState || m_window->geometry() == m_normal)
        return;
    m_previous = m_normal;
    m_normal = m_window->geometry();
    m_settle.start();
}

void WindowKeeper::save()
{
    if (!m_window)
        return;
    WindowPlacement::save(m_preferences, {m_normal, bool(m_window->windowStates() & Qt::WindowMaximized)});
}
