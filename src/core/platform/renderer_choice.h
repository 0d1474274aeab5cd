#pragma once

#include <QByteArrayView>
#include <QStringList>

// Qt Quick through a software OpenGL rasteriser (Mesa's llvmpipe and kin)
// JIT-compiles its shaders before the first frame and draws every frame on
// the CPU anyway; Qt Quick's own software renderer shows these screens
// sooner and with less memory. On a real GPU, OpenGL stays.
namespace RendererChoice {

// An OpenGL GL_RENDERER string that names a CPU rasteriser.
bool isSoftwareRasteriser(QByteArrayView glRenderer);

// Whether the device files show a GPU that Mesa or a vendor driver can use:
// a DRM render node or an NVIDIA device, under `devDir` ("/dev").
bool hasGpuDevice(const QString &devDir = QStringLiteral("/dev"));

// Picks the renderer before the first window, on Linux. The learner's own
// choice (QT_QUICK_BACKEND, QSG_RHI_BACKEND) always wins. Returns a word for the log.
QString apply();

} // namespace RendererChoice
