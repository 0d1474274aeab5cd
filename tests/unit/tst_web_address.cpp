/*
 * Feeds one table of address texts to two checks, secureDownload and browsable, and compares
 * whether each returns a value with the row's two flags. The download check is the stricter: in
 * this table it takes only https, while browsable also takes plain http.
 */
#include "core/web_address.h"

#include <QTest>

class TestWebAddress : public QObject
{
    Q_OBJECT

private slots:
    void addresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("download"); // offered by an update file
        QTest::addColumn<bool>("link");     // opened from an AI answer
        QTest::newRow("https") << "https://updates.lumora.example/lumora-1.1.exe" << true << true;
        QTest::newRow("port, query, fragment") << "https://a.example:8443/x?y=1#z" << true << true;
        // An accepted download must report its scheme as "https", so this row also requires
        // capitals to come back in lower case.
        QTest::newRow("scheme in capitals") << "HTTPS://Updates.Example/x" << true << true;
        QTest::newRow("plain http") << "http://updates.example/x" << false << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false << false;
        QTest::newRow("script") << "javascript:alert(1)" << false << false;
        QTest::newRow("data") << "data:text/html,<b>hi</b>" << false << false;
        QTest::newRow("share") << "smb://host/share" << false << false;
        QTest::newRow("no host") << "https:///x" << false << false;
        QTest::newRow("relative") << "/lumora-1.1.exe" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("blank before") << " https://a.example/x" << false << false;
        QTest::newRow("blank inside") << "https://a.example/x y" << false << false;
        QTest::newRow("line break inside") << "https://a.example/x\nhttps://b.example" << false << false;
        QTest::newRow("user before the host") << "https://trusted.example@evil.example/x" << false << false;
        QTest::newRow("empty user") << "https://@evil.example/x" << false << false;
        // The escape yields a single backslash. Parsers that read it as a slash see the host
        // trusted.example, others take evil.example after the @.
        QTest::newRow("backslash") << "https://trusted.example\\@evil.example/" << false << false;
        // U+202E displays what follows from right to left, so exe.txt would be shown as txt.exe.
        QTest::newRow("right-to-left mark") << QStringLiteral("https://a.example/\u202Eexe.txt") << false << false;
    }

    void addresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, download);
        QFETCH(bool, link);
        const auto secure = WebAddress::secureDownload(text);
        QCOMPARE(secure.has_value(), download);
        QCOMPARE(WebAddress::browsable(text).has_value(), link);
        if (secure) {
            QCOMPARE(secure->scheme(), QStringLiteral("https"));
            QVERIFY(!secure->host().isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestWebAddress)
#include "tst_web_address.moc"
