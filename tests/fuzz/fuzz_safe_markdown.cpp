// SafeMarkdown::inert() against Qt's own Markdown reader: whatever comes in,
// the document made of its output asks for no resource and holds no image.

#include "core/ai_service/safe_markdown.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Turns any resource request into a flag. QTextDocument falls back on loadResource() for what it
// does not already hold, and the empty answer means nothing is fetched.
class RecordingDocument : public QTextDocument
{
public:
    bool asked = false;

protected:
    QVariant loadResource(int, const QUrl &) override
    {
        asked = true;
        return {};
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Set before the application is built, since the platform plugin is chosen in its constructor;
    // the fuzzer then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString markdown = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString inert = SafeMarkdown::inert(markdown);
    RecordingDocument document;
    document.setMarkdown(inert);
    // Parsing alone may request nothing: the fixed width and the painting below force a layout,
    // during which images get looked up.
    document.setTextWidth(300);
    QImage canvas(300, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    document.drawContents(&painter);
    // A second check, independent of the flag: an image fragment counts even if its resource was
    // never requested.
    bool image = false;
    for (QTextBlock block = document.begin(); block.isValid() && !image; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            image = image || it.fragment().charFormat().isImageFormat();
    }
    if (document.asked || image) {
        std::fprintf(stderr, "inert Markdown still loads: %s\n", inert.toUtf8().constData());
        std::abort();
    }
    return 0;
}
