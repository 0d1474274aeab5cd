/*
 * Checks the two questions behind the choice of renderer: whether a renderer string names a
 * software rasteriser, and whether a device directory holds a usable GPU node. Both are asked of
 * plain inputs, a byte string and a directory path, so the tests need no graphics driver and give
 * the same answer on any machine.
 */
#include "core/platform/renderer_choice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestRendererChoice : public QObject
{
    Q_OBJECT

private slots:
    void softwareRasterisers_data()
    {
        QTest::addColumn<QByteArray>("renderer");
        QTest::addColumn<bool>("software");
        QTest::newRow("llvmpipe") << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)") << true;
        QTest::newRow("softpipe") << QByteArray("softpipe") << true;
        QTest::newRow("old swrast") << QByteArray("Mesa X11 Software Rasterizer") << true;
        QTest::newRow("intel") << QByteArray("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << false;
        // Mentions LLVM just as the llvmpipe row does, yet is hardware, so matching on "LLVM"
        // alone would be wrong.
        QTest::newRow("amd") << QByteArray("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)") << false;
        QTest::newRow("nvidia") << QByteArray("NVIDIA GeForce GTX 1650/PCIe/SSE2") << false;
        QTest::newRow("virgl") << QByteArray("virgl (Mesa Intel(R) Xe Graphics)") << false;
    }
    void softwareRasterisers()
    {
        QFETCH(QByteArray, renderer);
        QTEST(RendererChoice::isSoftwareRasteriser(renderer), "software");
    }

    void gpuDevices_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("gpu");
        QTest::newRow("none") << QStringList{} << false;
        QTest::newRow("display only") << QStringList{"dri/card0"} << false;
        QTest::newRow("render node") << QStringList{"dri/card0", "dri/renderD128"} << true;
        QTest::newRow("nvidia") << QStringList{"nvidia0", "nvidiactl"} << true;
        // The control node exists without a numbered card beside it, so it must not count as a
        // GPU.
        QTest::newRow("nvidia control only") << QStringList{"nvidiactl"} << false;
    }
    void gpuDevices()
    {
        QFETCH(QStringList, files);
        QTemporaryDir dev;
        QVERIFY(dev.isValid());
        for (const QString &name : files) {
            // Names such as "dri/card0" have a parent directory, which must exist before the file
            // can be created.
            QDir().mkpath(QFileInfo(dev.filePath(name)).path());
            QFile file(dev.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QTEST(RendererChoice::hasGpuDevice(dev.path()), "gpu");
    }
};

QTEST_GUILESS_MAIN(TestRendererChoice)
#include "tst_renderer_choice.moc"
