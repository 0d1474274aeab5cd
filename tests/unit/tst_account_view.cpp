// The settings tab's account block against a real PocketBase server (started by
// the test fixture).

#include "core/database/database_executor.h"
#include "fakes/fake_platform.h"
#include "helpers/pocketbase_account.h"
#include "store_fixture.h"
#include "views/account_view.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// Drives the view model through a SyncService, with secrets and preferences held in memory and the
// database in a temporary folder. init() prepares the stores, each test calls start() with the
// login it needs, and cleanup() takes everything down again. Operations end through the event
// loop, so the tests poll busy() before they read the outcome.
class AccountViewTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void syncReportsCountsAndRefreshesTheDay();
    void failuresKeepTheirPrefix_data();
    void failuresKeepTheirPrefix();
    void avatarLetter_data();
    void avatarLetter();
    void avatarUpload();

private:
    // Logged in as the account (or with the given stored pair), with rows to send.
    void start(const QString &pair);

    // These two stores live as long as the test object and so outlast a single test, which is why
    // init() empties them; the pointers below are rebuilt for each test.
    MemorySecretStore m_secrets;
    MemoryPreferenceStore m_preferences;
    std::unique_ptr<StoreFixture> m_store;
    std::unique_ptr<DatabaseExecutor> m_executor;
    std::unique_ptr<SyncService> m_sync;
    std::unique_ptr<AccountViewModel> m_vm;
    int m_refreshes = 0;
};

void AccountViewTest::init()
{
    m_secrets.values.clear();
    m_preferences.values.clear();
    // Has to be in place before start() builds the SyncService on these preferences.
    m_preferences.setString("pb_server_url", testServerUrl().toString());
    m_refreshes = 0;
    m_store = std::make_unique<StoreFixture>();
    m_executor = std::make_unique<DatabaseExecutor>(m_store->db());
}

void AccountViewTest::cleanup()
{
    // Reverse order of building: the view model was given a bare pointer to the service, the
    // service a reference to the executor, and the executor the store's database.
    m_vm.reset();
    m_sync.reset();
    m_executor.reset();
    m_store.reset();
}

void AccountViewTest::start(const QString &pair)
{
    // Stored before the service exists, so the service comes up with a saved login and no login
    // call is needed.
    m_secrets.values.insert("pb_auth", pair);
    m_sync = std::make_unique<SyncService>(m_secrets, m_preferences, *m_executor);
    m_vm = std::make_unique<AccountViewModel>();
    m_vm->setStudyRefresher([this] { ++m_refreshes; });
    m_vm->setSync(m_sync.get());
    m_vm->open();
    // A saved login ends up either accepted or expired. Both count as ready, because some tests
    // start with a token the server refuses.
    QTRY_VERIFY(m_sync->isInitialized() && (m_sync->isLoggedIn() || m_sync->isSessionExpired()));
}

void AccountViewTest::syncReportsCountsAndRefreshesTheDay()
{
    const TestAccount account = TestAccount::create();
    // Three progress rows give the 3 uploads in the message below. The account is new and no
    // mistakes or sessions are added, so the other counts are 0.
    for (const char *item : {"apple", "pear", "plum"})
        m_store->db().database().execute("INSERT INTO item_progress (pack_id, item_type, item_id, review_count) "
                                         "VALUES ('p1', 'word', ?, 1)",
                                         {QString::fromLatin1(item)});
    start(storedPair(account.token, {{"id", account.id}, {"email", account.email}}));

    m_vm->syncAfterLogin();
    // Checked without waiting: busy and the progress text must be set before syncAfterLogin()
    // returns, which is what lets the next call be ignored.
    QVERIFY(m_vm->busy());
    QVERIFY(m_vm->statusText().startsWith(QStringLiteral("正在")));
    m_vm->syncNow(); // ignored while busy
    QTRY_VERIFY(!m_vm->busy());
    QCOMPARE(m_vm->statusText(), QStringLiteral("同步成功！上传了 3 个单词进度，下载了 0 个进度。\n"
                                                "错题：上传 0，下载 0；学习记录：上传 0，下载 0"));
    QVERIFY(!m_vm->statusIsError());
    // One refresh for one sync; had the ignored syncNow() run as well, this would be 2.
    QCOMPARE(m_refreshes, 1);
    QCOMPARE(account.records("item_progress").size(), 3);

    m_vm->logout();
    QVERIFY(m_vm->statusText().isEmpty());
    QVERIFY(!m_sync->isLoggedIn());
}

void AccountViewTest::failuresKeepTheirPrefix_data()
{
    QTest::addColumn<bool>("afterLogin");
    QTest::addColumn<QString>("expected");
    // Both rows meet the same expired login; just the prefix tells an automatic sync from one the
    // user asked for.
    QTest::newRow("after login") << true << "自动同步失败: 登录已过期，请重新登录";
    QTest::newRow("sync now") << false << "同步失败: 登录已过期，请重新登录";
}

void AccountViewTest::failuresKeepTheirPrefix()
{
    QFETCH(bool, afterLogin);
    QFETCH(QString, expected);
    // A token the server no longer honours, though not yet at its end.
    const QString forged = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.%1.c2ln").arg(
        QString::fromLatin1(QByteArray(R"({"exp":4102444800})").toBase64(QByteArray::Base64UrlEncoding |
                                                                           QByteArray::OmitTrailingEquals)));
    // The token's `exp` has not passed, so the refusal has to come from the server. Whether it
    // arrives during start() or during the sync, the message must read the same.
    start(storedPair(forged, {{"id", "nobody"}, {"email", "x@y.test"}}));
    afterLogin ? m_vm->syncAfterLogin() : m_vm->syncNow();
    QTRY_VERIFY(!m_vm->busy());
    QCOMPARE(m_vm->statusText(), expected);
    QVERIFY(m_vm->statusIsError());
    // The day is refreshed after a successful sync, not after a failed one.
    QCOMPARE(m_refreshes, 0);
    // The login ran out: the card offers the login row again.
    QVERIFY(!m_sync->isLoggedIn());
    QVERIFY(m_sync->isSessionExpired());
}

void AccountViewTest::avatarLetter_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("letter");
    // The first letter of the address in upper case, or "U" when the address is empty.
    QTest::newRow("e-mail") << "mum@home.test" << "M";
    QTest::newRow("no e-mail") << "" << "U";
}

void AccountViewTest::avatarLetter()
{
    QFETCH(QString, email);
    QFETCH(QString, letter);
    start(storedPair(QStringLiteral("a.eyJleHAiOjQxMDI0NDQ4MDB9.c"), {{"id", "u1"}, {"email", email}}));
    QCOMPARE(m_vm->avatarLetter(), letter);
}

void AccountViewTest::avatarUpload()
{
    const TestAccount account = TestAccount::create();
    start(storedPair(account.token, {{"id", account.id}, {"email", account.email}}));
    QTemporaryDir dir;
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::cyan);
    QVERIFY(picture.save(dir.filePath("me.png")));

    m_vm->uploadAvatarFile(QUrl::fromLocalFile(dir.filePath("me.png")));
    // The progress text is set before the call returns; the upload itself finishes later through
    // the event loop.
    QCOMPARE(m_vm->statusText(), QStringLiteral("正在上传新头像..."));
    QTRY_VERIFY(!m_vm->busy());
    QCOMPARE(m_vm->statusText(), QStringLiteral("头像修改成功！"));
    QVERIFY(m_sync->currentUserAvatarUrl().contains("/api/files/"));

    QFile big(dir.filePath("big.png"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // Ten bytes over the limit and not a real picture: the expected message is about size, not
    // about the content.
    big.write(QByteArray(SyncService::kMaxAvatarBytes + 10, 'x'));
    big.close();
    m_vm->uploadAvatarFile(QUrl::fromLocalFile(big.fileName()));
    // No waiting here: a file that is too big or missing is refused within the call, so no upload
    // begins.
    QVERIFY(!m_vm->busy());
    QCOMPARE(m_vm->statusText(), QStringLiteral("头像上传失败: 头像图片需小于 5 MB"));
    m_vm->uploadAvatarFile(QUrl::fromLocalFile(dir.filePath("missing.png")));
    QCOMPARE(m_vm->statusText(), QStringLiteral("头像上传失败: 无法读取这个文件"));
}

// QImage works without a GUI application, so a core application with its event loop is enough.
QTEST_GUILESS_MAIN(AccountViewTest)
#include "tst_account_view.moc"
