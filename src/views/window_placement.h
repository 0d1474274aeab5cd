#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>

#include <optional>

class PreferenceStore;
class QWindow;

// Where and how large the main window opens, and remembering it for the next start.
namespace WindowPlacement {

// The phone-like frame the screens were drawn for, and the least that still works.
inline constexpr QSize kPreferredSize{440, 820};
inline constexpr QSize kMinimumSize{360, 560};

struct Saved
{
    QRect geometry;
    bool maximized = false;
};

// The minimum, but never more than the screen's free area can hold.
QSize minimumFor(const QRect &available);
// The saved frame when it still lies on this screen's free area (moved and shrunk
// into it as needed); a saved frame elsewhere keeps its size, centred; with none
// saved, the preferred size, centred. Never taller or wider than the free area.
QRect initialGeometry(const std::optional<QRect> &saved, const QRect &available);

// The window's inner frame once the desktop has put its title bar and borders
// around it: shrunk and moved so that the whole decorated window is in the free area.
QRect fitWithDecoration(const QRect &geometry, const QMargins &decoration, const QRect &available);

std::optional<Saved> load(const PreferenceStore &preferences);
void save(PreferenceStore &preferences, const Saved &saved);

} // namespace WindowPlacement

// Follows a window's normal (not maximised) frame and writes it to the
// preferences a moment after it last changed, when asked, and when the
// application quits (so a session that ends without quitting keeps it too).
class WindowKeeper : public QObject
{
    Q_OBJECT

public:
    WindowKeeper(QWindow *window, PreferenceStore &preferences, QObject *parent = nullptr);

    void save();

private:
    void track();

    QPointer<QWindow> m_window;
    PreferenceStore &m_preferences;
    QRect m_normal;
    QRect m_previous;
    QTimer m_settle;
};
