#include "core/platform/renderer_choice.h"

#include <QDir>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace RendererChoice {

bool isSoftwareRasteriser(QByteArrayView glRenderer)
{
    const QByteArray name = glRenderer.toByteArray().toLower();
    for (const char *cpu : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swr (", "lavapipe"})
        if (name.contains(cpu))
            return true;
    return false;
}

bool hasGpuDevice(const QString &devDir)
{
    const QDir dri(devDir + QStringLiteral("/dri"));
    if (!dri.entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files | QDir::NoDotAndDotDot).isEmpty())
        return true;
    return !QDir(devDir).entryList({QStringLiteral("nvidia[0-9]*")}, QDir::System | QDir::Files).isEmpty();
}

namespace {

// What the default OpenGL context draws with; empty when there is none.
[[maybe_unused]] QByteArray openGlRenderer()
{
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface))
        return {};
    const auto *name = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    QByteArray renderer(name ? name : "");
    context.doneCurrent();
    return renderer;
}

} // namespace

QString apply()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return QStringLiteral("as set in the environment");
#if !defined(Q_OS_LINUX)
    // Elsewhere Qt Quick draws through the system's own graphics API, which
    // has no CPU-only stand-in worth avoiding.
    return QStringLiteral("the platform's default");
#else
    // Without a GPU device Mesa can only rasterise on the CPU: no need to ask
    // OpenGL (loading its driver alone costs tens of milliseconds).
    bool software = !hasGpuDevice() || qEnvironmentVariableIntValue("LIBGL_ALWAYS_SOFTWARE") == 1;
    QByteArray renderer;
    if (!software) {
        renderer = openGlRenderer();
        software = renderer.isEmpty() || isSoftwareRasteriser(renderer);
    }
    if (!software)
        return QStringLiteral("OpenGL on ") + QString::fromUtf8(renderer);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return renderer.isEmpty() ? QStringLiteral("software (no GPU)")
                              : QStringLiteral("software (OpenGL is ") + QString::fromUtf8(renderer) + u')';
#endif
}

} // namespace RendererChoice
