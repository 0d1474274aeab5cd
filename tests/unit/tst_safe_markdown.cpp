// The Markdown an AI answer is shown as, read by Qt's own Markdown reader:
// what it would load, what it shows.

#include "core/ai_service/ai_service.h"
#include "core/ai_service/safe_markdown.h"
#include "fakes/stand_in_http.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// A document that records every resource its content asks for instead of loading it.
class RecordingDocument : public QTextDocument
{
public:
    QList<QUrl> requested;

protected:
    // Qt calls this for images and backgrounds alike. The invalid QVariant means nothing is read
    // from disk or network, so the rows can name real paths.
    QVariant loadResource(int, const QUrl &name) override
    {
        requested.append(name);
        return {};
    }
};

// What one rendering gave. A document counts as loading something if either requested is non-empty
// or images is above zero: a background asks for a resource without leaving an image in the text.
struct Shown
{
    QList<QUrl> requested;
    int images = 0;
    QString text;
};

// Reads the Markdown as the answer text does, lays it out and paints it.
Shown show(const QString &markdown)
{
    RecordingDocument document;
    document.setMarkdown(markdown);
    document.setTextWidth(400);
    QImage canvas(400, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    // Drawing lets resources needed only at paint time be recorded too; the pixels themselves are
    // never looked at.
    document.drawContents(&painter);
    // Copies the requests after layout and painting, since both may add to them.
    Shown shown{document.requested, 0, document.toPlainText()};
    // Blocks inside table cells and lists are part of this same chain, so their images are counted
    // as well.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            shown.images += it.fragment().charFormat().isImageFormat() ? 1 : 0;
    }
    return shown;
}

QString describe(const Shown &shown)
{
    QStringList names;
    for (const QUrl &url : shown.requested)
        names.append(url.toString());
    // The number is filled in first; a percent sign in an address therefore can't be taken for a
    // place marker.
    return QStringLiteral("%1 image(s), asked for: %2").arg(shown.images).arg(names.join(u", "));
}

} // namespace

// Each test passes text through SafeMarkdown::inert() and judges the result either by exact text
// or by rendering it with show(). Exact rows pin the form of the output, while rendered rows pin
// what Qt makes of it.
class TestSafeMarkdown : public QObject
{
    Q_OBJECT

private slots:
    // Every row loads something when shown as it came; none may once made inert.
    void loadsNothing_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::newRow("image") << "看：![猫](http://127.0.0.1:9/cat.png)";
        QTest::newRow("image, pointed address and title") << "![猫](</etc/passwd> \"猫\")";
        QTest::newRow("reference image") << "![猫][pic]\n\n[pic]: file:///etc/passwd";
        QTest::newRow("collapsed reference") << "![pic][]\n\n[pic]: http://h.example/x.png";
        QTest::newRow("shortcut reference") << "![pic]\n\n[pic]: http://h.example/x.png";
        QTest::newRow("image as link text") << "[![猫](http://h.example/cat.png)](https://example.com)";
        QTest::newRow("image in alt text") << "![![a](http://h.example/1.png)](http://h.example/2.png)";
        // In Markdown this is two backslashes: the first escapes the second, so the exclamation
        // mark is not escaped and the image is live.
        QTest::newRow("escaped backslash, then image") << "\\\\![a](http://h.example/x.png)";
        QTest::newRow("image in a heading") << "# ![x](http://h.example/x.png)";
        QTest::newRow("image in a table") << "| a |\n| --- |\n| ![x](http://h.example/x.png) |";
        // A lone backtick opens no code span, so what follows it is still an image.
        QTest::newRow("open code span") << "`a ![x](http://h.example/x.png)";
        QTest::newRow("inline img") << "看 <img src=\"/etc/passwd\"/> 这里";
        QTest::newRow("img in capitals") << "a <IMG SRC=\"/etc/passwd\"/> b";
        QTest::newRow("img as link text") << "[<img src=\"/etc/passwd\"/>](https://example.com)";
        QTest::newRow("comment, then img") << "x <!-- hi --><img src=\"/etc/passwd\"/>";
        // Leaves no image in the text; only the recorded request gives it away.
        QTest::newRow("table background") << "<table background=\"http://h.example/bg.png\"><tr><td>x</td></tr></table>";
        QTest::newRow("style background") << "<p style=\"background-image: url(http://h.example/bg.png)\">x</p>";
        // Four backticks close a fence opened with three, which puts the image outside the code.
        QTest::newRow("fence closed by a longer run") << "```\nx\n````\n![a](http://h.example/x.png)";
        // The fence ends together with the quote it stands in, so the image below is ordinary
        // text.
        QTest::newRow("fence in a quote") << "> ```\n> x\n\n![a](http://h.example/x.png)";
        QTest::newRow("carriage returns") << "```\r\nx\r\n```\r\n![a](http://h.example/x.png)";
        QTest::newRow("lone carriage returns") << "```\rx\r```\r<img src=\"/etc/passwd\"/>";
        // Relies on Qt reading the backticks as a further table row, which leaves the img outside
        // any code block.
        QTest::newRow("fence swallowed by a table") << "| a |\n| --- |\n```\nb <img src=\"/etc/passwd\"/>\n```";
    }

    void loadsNothing()
    {
        QFETCH(QString, markdown);
        const Shown raw = show(markdown);
        // Keeps the test meaningful: a row that loads nothing even when raw would pass whatever
        // inert() did.
        QVERIFY2(!raw.requested.isEmpty() || raw.images > 0, "the row is harmless as it stands");
        const Shown shown = show(SafeMarkdown::inert(markdown));
        QVERIFY2(shown.requested.isEmpty() && shown.images == 0,
                 qPrintable(describe(shown) + u'\n' + SafeMarkdown::inert(markdown)));
    }

    // Ordinary Markdown passes unchanged.
    void keepsOrdinaryMarkdown_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::newRow("emphasis") << "**粗体**、*斜体*、_也是斜体_ 和 ~~删除~~";
        QTest::newRow("headings") << "# 标题\n\n## 小标题\n";
        QTest::newRow("lists") << "1. 一\n2. 二\n   - 子项\n   - [ ] 待办";
        QTest::newRow("table") << "| 英文 | 中文 |\n| --- | :-: |\n| cat | 猫 |";
        QTest::newRow("links") << "[链接](https://example.com \"标题\")、[引用][r] 和 https://example.com\n\n[r]: https://e.com";
        QTest::newRow("code spans") << "`code` 与 ``double `tick` code``";
        QTest::newRow("quote and rule") << "> 引用\n\n---\n";
        // No exclamation mark touches an opening bracket, so none needs a backslash; compare the
        // exclamation row in rewrites_data().
        QTest::newRow("exclamations") << "Hello!! Wow! [note](https://e.com) !";
        QTest::newRow("comparison") << "3 > 2";
        // Inside a fence neither the angle brackets nor the image syntax is live, so both must
        // stay as written.
        QTest::newRow("code block") << "```python\nif a < b:\n    print('<ok>')  # ![x](y)\n```";
        // Existing backslashes must not be doubled, as that would undo the escapes.
        QTest::newRow("escapes") << "\\<b> \\![a](b) 1\\. \\`";
        QTest::newRow("empty") << "";
    }

    void keepsOrdinaryMarkdown()
    {
        QFETCH(QString, markdown);
        QCOMPARE(SafeMarkdown::inert(markdown), markdown);
    }

    void rewrites_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("image") << "![猫](http://h.example/cat.png)" << "猫";
        QTest::newRow("image with markup and title") << "![**大**猫](x.png \"标题\")真可爱" << "**大**猫真可爱";
        // The inner pair of parentheses belongs to the address, which ends only at the second
        // closing one; stopping early would leave ".png)" in the text.
        QTest::newRow("address with parentheses") << "![a](x_(1).png)b" << "ab";
        // The definition may stay, because with no image referring to it nothing is loaded.
        QTest::newRow("reference image") << "![猫][pic]\n\n[pic]: http://h.example/x.png"
                                         << "猫\n\n[pic]: http://h.example/x.png";
        QTest::newRow("image as link text") << "[![猫](c.png)](https://e.com)" << "[猫](https://e.com)";
        // An alt attribute is plain text, so its asterisks are escaped to keep them from turning
        // into emphasis. The bracketed alt text above is Markdown and keeps its markup.
        QTest::newRow("img keeps its alt text") << "看 <img alt=\"小狗 *1*\" src=\"/etc/passwd\"/> 这里"
                                                << "看 小狗 \\*1\\* 这里";
        QTest::newRow("img without alt text") << "a<img src=x>b" << "ab";
        // Most tags vanish without a trace, but a line break leaves a space so that the words
        // around it don't run together.
        QTest::newRow("known tags go") << "<b>粗</b>体<br>新<span style=\"color:red\">行</span>" << "粗体 新行";
        QTest::newRow("script with its content") << "<script>alert(1)</script>好<style>p{}</style>" << "好";
        QTest::newRow("comment") << "<!-- 注释 -->好" << "好";
        QTest::newRow("unknown tag stays as text") << "I like <noun>." << "I like \\<noun>.";
        QTest::newRow("less-than") << "a < b, a<b" << "a \\< b, a\\<b";
        QTest::newRow("half a tag") << "<img src=\"x" << "\\<img src=\"x";
        // Removing the tag alone would bring the exclamation mark up against the bracket and turn
        // a link into an image, hence the backslash.
        QTest::newRow("exclamation before a link") << "wow!<b>[a](https://e.com)</b>" << "wow\\![a](https://e.com)";
        // Ten nested images: nine layers are unwrapped and the innermost is left as escaped text,
        // so depth is bounded without letting an image through.
        QTest::newRow("image too deep")
            << QStringLiteral("![").repeated(10) + "x" + QStringLiteral("](y)").repeated(10)
            << QStringLiteral("\\!\\[x\\]\\(y\\)");
        // Fences come out in backticks, one longer than the longest run inside: the content has
        // three, so the fence gets four.
        QTest::newRow("fence with backticks inside") << "~~~\n```\n<x>\n```\n~~~" << "````\n```\n<x>\n```\n````";
        // The opening fence's indent of two is taken off each line, so three spaces before y
        // become one.
        QTest::newRow("indented fence") << "  ```\n  <x>\n   y\n  ```" << "```\n<x>\n y\n```";
        // The added blank line also ends any table above, which could otherwise take in the fence.
        QTest::newRow("fence right after text") << "文字\n```\n<x>\n```\n后" << "文字\n\n```\n<x>\n```\n后";
        QTest::newRow("unclosed fence") << "```\n<x>" << "```\n<x>\n```";
        QTest::newRow("odd info string") << "``` {.x onload=y}\nz\n```" << "```\nz\n```";
        // Fences in quotes are not kept as code. Escaping the first backtick leaves two, too few
        // to open a fence, and the angle bracket is then escaped like other text.
        QTest::newRow("fence in a quote") << "> ```\n> <x>\n> ```" << "> \\```\n> \\<x>\n> \\```";
        QTest::newRow("carriage returns") << "a\r\nb\rc" << "a\nb\nc";
    }

    void rewrites()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, expected);
        QCOMPARE(SafeMarkdown::inert(markdown), expected);
    }

    // Escaped text reads as it was written.
    void escapedTextReads_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("text");
        QTest::newRow("placeholder") << "I like <noun>." << "I like <noun>.";
        QTest::newRow("comparison") << "1 < 2 > 0" << "1 < 2 > 0";
        QTest::newRow("alt text with marks") << "<img alt=\"a*b*c\">" << "a*b*c";
        QTest::newRow("image") << "这是 ![一只猫](cat.png)。" << "这是 一只猫。";
    }

    void escapedTextReads()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, text);
        // Compares the rendered text, so a backslash that the reader failed to consume would show
        // up here.
        QCOMPARE(show(SafeMarkdown::inert(markdown)).text, text);
    }

    // Pieces of Markdown and HTML that matter, thrown together at random (the
    // same every run): nothing the reader could load may come through.
    void randomPiecesLoadNothing()
    {
        // Holds halves of constructs as well as whole ones, so that joins between pieces can form
        // or break images, tags and fences.
        const QStringList pieces{
            "![", "](", "]", "[", "(", ")", "http://h.example/x.png", "<img src=/etc/passwd/>", "<IMG SRC=x>", "```",
            "~~~", "````", "\n", "\n\n", "\r", "\\", "\\\\", "`", "``", "<", ">", "|", " | --- |\n", " ", "   ", "a",
            "猫", "> ", "- ", "1. ", "[r]: http://h.example/r.png\n", "![r]", "<table background=http://h.example/b.png>",
            "<!--", "-->", "<script>", "</script>", "\"", "'", "&lt;", "<br>", "![a](b.png \"t\")", "<", "!",
            "<p style=\"background-image:url(http://h.example/s.png)\">"};
        QRandomGenerator random(20240611);
        int hostile = 0; // documents that load something as they stand
        for (int round = 0; round < 600; ++round) {
            QString markdown;
            // The upper bound is exclusive: 1 to 39 pieces.
            const int count = random.bounded(1, 40);
            for (int i = 0; i < count; ++i)
                markdown += pieces[random.bounded(pieces.size())];
            const Shown raw = show(markdown);
            hostile += !raw.requested.isEmpty() || raw.images > 0;
            const Shown shown = show(SafeMarkdown::inert(markdown));
            QVERIFY2(shown.requested.isEmpty() && shown.images == 0,
                     qPrintable(describe(shown) + QStringLiteral("\nfrom: ") + markdown));
        }
        QVERIFY2(hostile > 100, qPrintable(QString::number(hostile))); // the pieces still make hostile documents
    }

    // The whole way: a hostile server's answer, made inert, loads nothing.
    void serverAnswerLoadsNothing()
    {
        StandInHttpServer server;
        const QString text = QStringLiteral("看这只猫：![猫](http://127.0.0.1:9/cat.png)\n\n"
                                            "<img src=\"/etc/passwd\"/> 和 ![狗][d]\n\n[d]: file:///etc/passwd");
        // Built through QJsonDocument so that the quotes and line breaks in the text are escaped
        // properly.
        server.fallback.body =
            QJsonDocument(QJsonObject{{"choices", QJsonArray{QJsonObject{{"message", QJsonObject{{"content", text}}}}}}})
                .toJson(QJsonDocument::Compact);
        AppSettings settings;
        settings.apiKey = QStringLiteral("k");
        settings.baseUrl = server.endpoint().toString() + QStringLiteral("/v1");
        auto answer = AiService::explainWord(settings, "explain", "小明", "cat");
        // Runs the event loop while polling, which the network exchange needs in order to
        // progress.
        QVERIFY(QTest::qWaitFor([&] { return answer.isFinished(); }));
        // The answer arrives with its images still live, so whoever shows it has to call inert()
        // first.
        QCOMPARE(show(answer.result()).requested.size() > 0, true);
        const Shown shown = show(SafeMarkdown::inert(answer.result()));
        QVERIFY2(shown.requested.isEmpty() && shown.images == 0, qPrintable(describe(shown)));
        // The alt texts must survive; otherwise an empty answer would pass the check above.
        QVERIFY(shown.text.contains(QStringLiteral("看这只猫：猫")));
        QVERIFY(shown.text.contains(QStringLiteral("和 狗")));
    }
};

// Needs the GUI application, unlike a guiless test, because show() lays out and paints text with
// fonts.
QTEST_MAIN(TestSafeMarkdown)
#include "tst_safe_markdown.moc"
