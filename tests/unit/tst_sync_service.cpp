// The account: the stored login, and register / log in / reset / avatar / sync
// against a real PocketBase server (started by the test fixture).

#include "core/database/database_executor.h"
#include "core/sync_service/sync_service.h"
#include "fakes/fake_platform.h"
#include "fakes/stand_in_http.h"
#include "helpers/pocketbase_account.h"
#include "store_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

namespace {

// Tokens use the URL alphabet of Base64 and drop the padding: `{}` becomes `e30`, not `e30=`.
QString base64Url(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// A token with the given payload; the server never sees these.
QString tokenWith(const QByteArray &payload)
{
    // Joins header, payload and a fixed third part with dots. The third part is not a signature
    // computed over the payload, so such a token can pass only checks that read the payload.
    return base64Url(R"({"alg":"HS256","typ":"JWT"})") + u'.' + base64Url(payload) + QStringLiteral(".c2ln");
}

// The failure a future ended with ("" when it succeeded).
template<typename T>
QString failureOf(QFuture<T> future)
{
    // Gives a hanging request 30 seconds and then returns a text of its own, so that it is not
    // mistaken for success, which is the empty string.
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 30000))
        return QStringLiteral("(still running)");
    // `waitForFinished` throws the exception stored in the future again. Only SyncError is turned
    // into its message; other exceptions go on and fail the test.
    try {
        future.waitForFinished();
    } catch (const SyncError &error) {
        return error.message();
    }
    return {};
}

// Builds a real 8 by 8 PNG in memory. The server looks at the type of an uploaded file, so
// arbitrary bytes would be refused.
QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One installation: keychain, preference file and database of its own.
struct Installation
{
    // The stores stay alive while services come and go, so calling `start()` a second time acts as
    // a restart of the app. A service refers to these members and must be destroyed before its
    // Installation.
    MemorySecretStore secrets;
    MemoryPreferenceStore preferences;
    StoreFixture store;
    DatabaseExecutor executor{store.db()};

    std::unique_ptr<SyncService> start()
    {
        auto service = std::make_unique<SyncService>(secrets, preferences, executor);
        awaitFuture(service->initialize(testServerUrl().toString()));
        return service;
    }
};

} // namespace

// Tests that need an account create one on the fixture's server. Tests about stored logins and
// addresses get by with made-up tokens and host names. Each test starts from empty stores of its
// own.
class SyncServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void tokenValidity_data();
    void tokenValidity();
    void storedLogin_data();
    void storedLogin();
    void serverAddresses_data();
    void serverAddresses();
    void initializeKeepsOrReplacesTheClient();
    void avatarAddress_data();
    void avatarAddress();
    void registerLoginAndRestart();
    void refusalsSayWhy();
    void aLoginWithoutKeychainSaysItLastsThisRun_data();
    void aLoginWithoutKeychainSaysItLastsThisRun();
    void unreachableAndGarbageServers();
    void resetMailAndLogout();
    void avatarUploadShowsTheServersPicture();
    void aSecondSyncWhileOneRunsIsRefused();
    void expiredAndNearlyExpiredLogins();
};

void SyncServiceTest::tokenValidity_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("valid");
    // An hour either way leaves ample room for the time that passes between building this table
    // and checking a row.
    const qint64 later = QDateTime::currentSecsSinceEpoch() + 3600;
    const qint64 earlier = QDateTime::currentSecsSinceEpoch() - 3600;

    QTest::newRow("integer exp ahead") << tokenWith(QByteArray("{\"exp\":") + QByteArray::number(later) + "}") << true;
    // The expiry may come as a string, as long as the string holds a whole number.
    QTest::newRow("exp as text") << tokenWith(QByteArray("{\"exp\":\"") + QByteArray::number(later) + "\"}") << true;
    QTest::newRow("exp passed") << tokenWith(QByteArray("{\"exp\":") + QByteArray::number(earlier) + "}") << false;
    QTest::newRow("no exp") << tokenWith("{\"id\":\"abc\"}") << false;
    QTest::newRow("exp not a number") << tokenWith("{\"exp\":\"soon\"}") << false;
    // The time lies ahead, so this row is refused purely because the number is not whole.
    QTest::newRow("exp a fraction") << tokenWith(QByteArray("{\"exp\":") + QByteArray::number(later) + ".5}") << false;
    QTest::newRow("one dot") << QStringLiteral("abc.def") << false;
    // A token must have exactly three parts. This one is valid up to the added `.x`, so nothing
    // but the number of dots can refuse it.
    QTest::newRow("three dots") << tokenWith(QByteArray("{\"exp\":") + QByteArray::number(later) + "}") + ".x"
                                << false;
    // The percent sign is not in the Base64 alphabet, so the payload cannot be read and the token
    // counts as invalid.
    QTest::newRow("payload not base64") << QStringLiteral("a.%%%.c") << false;
    QTest::newRow("empty") << QString() << false;
}

void SyncServiceTest::tokenValidity()
{
    QFETCH(QString, token);
    QFETCH(bool, valid);
    // The current time is passed in as seconds since the epoch, so the check itself depends on no
    // clock.
    QCOMPARE(SharedPrefsAuthStore::isValid(token, QDateTime::currentSecsSinceEpoch()), valid);
}

// Covers where a login may be found at start: in the keychain, in the preference file, in both or
// in neither. Unreadable content has to end as "no login" and not as an error.
void SyncServiceTest::storedLogin_data()
{
    QTest::addColumn<QString>("inKeychain");
    QTest::addColumn<QString>("inPreferences"); // an older installation's plain copy
    QTest::addColumn<QString>("expectedEmail");

    // The expiry is 1 January 2100 in UTC, far enough ahead that the login counts as valid
    // whenever the test runs.
    const QString token = tokenWith(R"({"exp":4102444800})");
    const QString pair = storedPair(token, {{"id", "u1"}, {"email", "mum@home.test"}});
    QTest::newRow("keychain") << pair << QString() << "mum@home.test";
    QTest::newRow("moved from the preference file") << QString() << pair << "mum@home.test";
    // Both places hold a login, with different users. The keychain's must win, and the plain copy
    // has to disappear all the same.
    QTest::newRow("keychain wins over a plain copy") << pair << storedPair(token, {{"id", "u2"}, {"email", "old@x.test"}})
                                                     << "mum@home.test";
    QTest::newRow("not JSON") << QStringLiteral("{token") << QString() << QString();
    // Valid JSON with a usable token, but the model is an array where an object is expected. The
    // whole login is dropped, not just the model.
    QTest::newRow("model of the wrong kind") << QStringLiteral(R"({"token":"a.b.c","model":[1]})") << QString()
                                             << QString();
    QTest::newRow("nothing stored") << QString() << QString() << QString();
}

void SyncServiceTest::storedLogin()
{
    QFETCH(QString, inKeychain);
    QFETCH(QString, inPreferences);
    QFETCH(QString, expectedEmail);
    MemorySecretStore secrets;
    // Makes keychain reads answer late, which opens the gap the second half of this test needs.
    secrets.slowReads = true;
    MemoryPreferenceStore preferences;
    if (!inKeychain.isEmpty())
        secrets.values.insert("pb_auth", inKeychain);
    if (!inPreferences.isEmpty())
        preferences.setString("pb_auth", inPreferences);

    SharedPrefsAuthStore store(secrets, preferences);
    QVERIFY(awaitFuture(store.restore()));
    // Without a login `record()` is empty, so the comparison falls back to an empty string, which
    // is what the table expects for those rows.
    QCOMPARE(store.record() ? store.record()->value("email").toString() : QString(), expectedEmail);
    QVERIFY(!preferences.values.contains("pb_auth")); // never left in the clear
    // For the row that starts with a plain copy, this shows that the login was moved into the
    // keychain and not merely deleted from the preferences.
    if (!expectedEmail.isEmpty())
        QVERIFY(secrets.values.value("pb_auth").contains(expectedEmail));

    // A login made while the keychain is still being read is not undone by the late answer.
    SharedPrefsAuthStore racing(secrets, preferences);
    auto restoring = racing.restore();
    // Saved while the read is still pending. When the older answer arrives it must be ignored, or
    // the learner would be back in the previous account, or in none.
    racing.save("fresh.token.x", QJsonObject{{"id", "u9"}, {"email", "new@x.test"}});
    QVERIFY(awaitFuture(restoring));
    QCOMPARE(racing.record()->value("email").toString(), QStringLiteral("new@x.test"));
}

void SyncServiceTest::serverAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("https") << "https://sync.family.test" << true;
    // Blanks around the address are tolerated, as they easily slip in when it is typed or pasted.
    QTest::newRow("http with port and blanks") << "  http://192.168.1.20:8090  " << true;
    QTest::newRow("with a path") << "https://school.test/pb" << true;
    QTest::newRow("no scheme") << "sync.family.test" << false;
    QTest::newRow("ftp") << "ftp://sync.family.test" << false;
    QTest::newRow("no host") << "http://" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    // Request paths are appended to the address, so a query in it would end up in the middle of
    // the final URL. Login data inside the address is refused as well.
    QTest::newRow("query") << "https://x.test/?a=1" << false;
    QTest::newRow("credentials") << "https://user:pw@x.test" << false;
    QTest::newRow("empty") << "" << false;
}

void SyncServiceTest::serverAddresses()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    // Looks only at whether the address is accepted. How it is normalised shows in the avatar
    // test, which starts from a trailing slash.
    QCOMPARE(SyncService::parseServerAddress(text).has_value(), accepted);
}

// Walks one service through no address, a first one, the same again, an invalid one and a
// different one. The login is read from the keychain once and kept through all of these changes.
void SyncServiceTest::initializeKeepsOrReplacesTheClient()
{
    Installation home;
    home.secrets.values.insert("pb_auth", storedPair(tokenWith(R"({"exp":4102444800})"), {{"id", "u1"}}));
    SyncService service(home.secrets, home.preferences, home.executor);
    QVERIFY(!service.isInitialized());
    // Calling too early ends as a failed future with a readable message and not as a crash.
    QCOMPARE(failureOf(service.login("a@b.test", "12345678")),
             QStringLiteral("SyncService is not initialized. Call initialize() first."));

    QVERIFY(awaitFuture(service.initialize("https://one.test")));
    QVERIFY(service.isLoggedIn());
    QCOMPARE(home.secrets.reads, 1);
    QVERIFY(awaitFuture(service.initialize("https://one.test")));
    // An unusable address is ignored without an error: the future succeeds and the service stays
    // with the server it had.
    QVERIFY(awaitFuture(service.initialize("not an address")));
    QCOMPARE(service.serverUrl(), QStringLiteral("https://one.test"));
    // Another server: the same login carries over, the keychain is not read again.
    QVERIFY(awaitFuture(service.initialize("https://two.test")));
    QCOMPARE(service.serverUrl(), QStringLiteral("https://two.test"));
    QCOMPARE(service.currentUserId(), QStringLiteral("u1"));
    QCOMPARE(home.secrets.reads, 1);
}

// The address is made of the server, `/api/files/`, the collection, the record id and the file
// name. The collection id is preferred, the name steps in when the id is empty, and without a file
// name there is no address.
void SyncServiceTest::avatarAddress_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("expected");
    QTest::newRow("collection id") << QJsonObject{{"id", "u1"}, {"collectionId", "_pb_users_auth_"},
                                                  {"avatar", "me_abc.png"}}
                                   << "https://x.test/api/files/_pb_users_auth_/u1/me_abc.png";
    QTest::newRow("collection name when the id is empty")
        << QJsonObject{{"id", "u1"}, {"collectionId", ""}, {"collectionName", "users"}, {"avatar", "a.png"}}
        << "https://x.test/api/files/users/u1/a.png";
    // Unencoded, the slash in `u/1` would add a path segment and the question mark in `a b?.png`
    // would start a query, so the address would point at another file.
    QTest::newRow("parts are encoded") << QJsonObject{{"id", "u/1"}, {"collectionId", "c"}, {"avatar", "a b?.png"}}
                                       << "https://x.test/api/files/c/u%2F1/a%20b%3F.png";
    QTest::newRow("no picture") << QJsonObject{{"id", "u1"}, {"collectionId", "c"}, {"avatar", ""}} << QString();
}

void SyncServiceTest::avatarAddress()
{
    QFETCH(QJsonObject, record);
    QFETCH(QString, expected);
    Installation home;
    home.secrets.values.insert("pb_auth", storedPair(tokenWith(R"({"exp":4102444800})"), record));
    SyncService service(home.secrets, home.preferences, home.executor);
    // The trailing slash is deliberate: the expected addresses have a single slash before `api`.
    QVERIFY(awaitFuture(service.initialize("https://x.test/")));
    QCOMPARE(service.currentUserAvatarUrl(), expected);
}

// Creates an account, logs in, drops the service and starts another one on the same stores, which
// has to be logged in without asking for the password.
void SyncServiceTest::registerLoginAndRestart()
{
    Installation home;
    // The time in milliseconds makes the address new on each run, so the test also works against a
    // server that still knows earlier accounts.
    const QString email = QStringLiteral("anna.%1@lumora.test").arg(QDateTime::currentMSecsSinceEpoch());
    {
        auto service = home.start();
        QVERIFY(!service->isLoggedIn());
        QCOMPARE(failureOf(service->registerAccount(email, "12345678", "Anna")), QString());
        QVERIFY(!service->isLoggedIn()); // registering does not log in
        // Attached after registering, so the signals counted come from the login.
        QSignalSpy changed(service.get(), &SyncService::accountChanged);
        QCOMPARE(failureOf(service->login(email, "12345678")), QString());
        QVERIFY(service->isLoggedIn());
        QCOMPARE(service->currentUserEmail(), email);
        QVERIFY(!service->currentUserId().isEmpty());
        QVERIFY(changed.count() >= 1);
    }
    // The password is kept nowhere; the login lives in the keychain only.
    QVERIFY(!home.secrets.values.value("pb_auth").contains("12345678"));
    for (const QVariant &value : home.preferences.values)
        QVERIFY(!value.toString().contains("token"));

    // The first service is gone by now. The login can come only from what it left in the stores.
    auto restarted = home.start();
    QVERIFY(restarted->isLoggedIn());
    QCOMPARE(restarted->currentUserEmail(), email);
}

void SyncServiceTest::aLoginWithoutKeychainSaysItLastsThisRun_data()
{
    QTest::addColumn<int>("storage");
    // The enum value travels as a plain int, which needs no meta type of its own in the test
    // table.
    QTest::newRow("keychain") << int(SecretStore::Storage::Protected);
    QTest::newRow("no keychain") << int(SecretStore::Storage::ThisRunOnly);
}

void SyncServiceTest::aLoginWithoutKeychainSaysItLastsThisRun()
{
    QFETCH(int, storage);
    Installation home;
    // Set before the service starts, so that it meets this kind of storage from the beginning.
    home.secrets.storage = SecretStore::Storage(storage);
    auto service = home.start();
    const TestAccount account = TestAccount::create();
    QCOMPARE(failureOf(service->login(account.email, account.password)), QString());
    // Polled, because the answer depends on how the keychain write ended, and that may be known
    // only after the login itself has finished.
    QTRY_COMPARE(service->loginKeptThisRunOnly(), storage == int(SecretStore::Storage::ThisRunOnly));
}

// A refusal has to carry a reason the learner can read, and for a wrong password the server's own
// wording after it, so that a support request shows both.
void SyncServiceTest::refusalsSayWhy()
{
    Installation home;
    auto service = home.start();
    const TestAccount existing = TestAccount::create();

    const QString wrongPassword = failureOf(service->login(existing.email, "not-the-password"));
    QVERIFY2(wrongPassword.startsWith(QStringLiteral("邮箱或密码不正确")), qPrintable(wrongPassword));
    QVERIFY2(wrongPassword.contains("Failed to authenticate"), qPrintable(wrongPassword));
    QVERIFY(!service->isLoggedIn());

    const QString taken = failureOf(service->registerAccount(existing.email, "12345678", "Ben"));
    QVERIFY2(taken.startsWith(QStringLiteral("该邮箱已注册")), qPrintable(taken));

    // Seven characters, one fewer than the password the other tests register with. The message
    // must name the field as well as the reason.
    const QString tooShort = failureOf(service->registerAccount("short@lumora.test", "1234567", "Ben"));
    QVERIFY2(tooShort.contains("password") && tooShort.contains(QStringLiteral("长度不符合要求")),
             qPrintable(tooShort));
}

void SyncServiceTest::unreachableAndGarbageServers()
{
    Installation home;
    SyncService service(home.secrets, home.preferences, home.executor);

    // Listens on a free port to learn its number and closes it again. Connecting there is then
    // refused at once, without waiting for a timeout.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    // The same service is pointed from one address to the next, so its client is replaced between
    // the steps.
    awaitFuture(service.initialize(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    const QString down = failureOf(service.login("a@b.test", "12345678"));
    QVERIFY2(down.startsWith(QStringLiteral("无法连接服务器")), qPrintable(down));

    StandInHttpServer garbage;
    // Answers with status 200 but sends a web page, as a router's login page would. Success must
    // not be judged by the status alone.
    garbage.fallback = {.status = 200, .body = "<html>router login</html>"};
    awaitFuture(service.initialize(QStringLiteral("http://127.0.0.1:%1").arg(garbage.serverPort())));
    QCOMPARE(failureOf(service.login("a@b.test", "12345678")),
             QStringLiteral("服务器的回答无法识别，请确认地址指向同步服务器"));
    // Proper JSON this time, but the token is a number. It has to end with the same message, and
    // nothing may be stored as a login.
    garbage.fallback = {.status = 200, .body = R"({"token":42})"};
    QCOMPARE(failureOf(service.login("a@b.test", "12345678")),
             QStringLiteral("服务器的回答无法识别，请确认地址指向同步服务器"));
    QVERIFY(!service.isLoggedIn());
}

void SyncServiceTest::resetMailAndLogout()
{
    Installation home;
    auto service = home.start();
    const TestAccount account = TestAccount::create();
    // The server answers the same for unknown addresses: it never tells who has an account.
    QCOMPARE(failureOf(service->requestPasswordReset(account.email)), QString());
    QCOMPARE(failureOf(service->requestPasswordReset("nobody@lumora.test")), QString());

    QCOMPARE(failureOf(service->login(account.email, account.password)), QString());
    // Files the row under the account's id, as if it had been learned while logged in. Logging out
    // hands it to the user 'default', which is where the check below looks for it.
    home.store.db().database().execute("INSERT INTO item_progress (user_id, pack_id, item_type, item_id) "
                                       "VALUES (?, 'p1', 'word', 'apple')",
                                       {account.id});
    service->logout();
    QVERIFY(!service->isLoggedIn());
    // The stored login has to go too, or the next start would log in again.
    QVERIFY(!home.secrets.values.contains("pb_auth"));
    // The learner's progress stays on the device.
    QTRY_COMPARE(home.store.count("SELECT COUNT(*) FROM item_progress WHERE user_id = 'default'"), 1);
}

void SyncServiceTest::avatarUploadShowsTheServersPicture()
{
    Installation home;
    auto service = home.start();
    const TestAccount account = TestAccount::create();
    QCOMPARE(failureOf(service->login(account.email, account.password)), QString());
    // A new account has no picture, and that shows as an empty address.
    QVERIFY(service->currentUserAvatarUrl().isEmpty());

    const QByteArray png = pngBytes();
    QCOMPARE(failureOf(service->uploadAvatar(png, "me.png")), QString());
    const QString address = service->currentUserAvatarUrl();
    QVERIFY2(address.startsWith(testServerUrl().toString() + "/api/files/"), qPrintable(address));

    QNetworkAccessManager network;
    // Fetches the picture with a plain request that carries no login, since whatever displays it
    // has nothing but the address.
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(address))));
    QTRY_VERIFY(reply->isFinished());
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    // The server must hand back the very bytes that were uploaded.
    QCOMPARE(reply->readAll(), png);

    const QString notAPicture = failureOf(service->uploadAvatar("just some text", "notes.txt"));
    QVERIFY2(notAPicture.contains(QStringLiteral("文件类型不受支持")), qPrintable(notAPicture));
    // A refused upload leaves the current picture in place.
    QCOMPARE(service->currentUserAvatarUrl(), address);
    // One byte over the limit. The content is no picture either, yet the message is about the
    // size, so the size is judged before the type.
    QCOMPARE(failureOf(service->uploadAvatar(QByteArray(SyncService::kMaxAvatarBytes + 1, 'x'), "big.png")),
             QStringLiteral("头像图片需小于 5 MB"));
}

void SyncServiceTest::aSecondSyncWhileOneRunsIsRefused()
{
    Installation home;
    // These rows are written before anyone is logged in. The sync has to take them along under the
    // account that logs in afterwards.
    for (int i = 0; i < 40; ++i)
        home.store.db().database().execute("INSERT INTO item_progress (pack_id, item_type, item_id, review_count) "
                                           "VALUES ('p1', 'word', ?, 1)",
                                           {QStringLiteral("w%1").arg(i)});
    auto service = home.start();
    service->setBatchSize(0);
    const TestAccount account = TestAccount::create();
    QCOMPARE(failureOf(service->login(account.email, account.password)), QString());

    QSignalSpy progress(service.get(), &SyncService::syncProgressChanged);
    auto first = service->syncAllData();
    // The flag must be set as soon as the call returns, since the second call below relies on it
    // for its refusal.
    QVERIFY(service->isSyncing());
    QCOMPARE(failureOf(service->syncAllData()), QStringLiteral("正在同步，请等这次同步完成"));
    service->logout(); // refused while the sync runs
    QVERIFY(service->isLoggedIn());
    QVERIFY(awaitFuture(first));
    QCOMPARE(first.result().uploadedProgress, 40);
    QVERIFY(!service->isSyncing());
    // At least two reports: progress has to be announced along the way, not just once.
    QVERIFY(progress.count() >= 2);
    // Asks the server itself, so the 40 uploads are confirmed independently of what the service
    // reported.
    QCOMPARE(account.records("item_progress").size(), 40);
}

void SyncServiceTest::expiredAndNearlyExpiredLogins()
{
    Installation home;
    const TestAccount account = TestAccount::create();
    // Read from the real token, so that the blocks below can place the service's clock relative to
    // it, whatever lifetime the server gives.
    const qint64 expiry = SharedPrefsAuthStore::expiry(account.token);
    home.secrets.values.insert("pb_auth", storedPair(account.token, {{"id", account.id}, {"email", account.email}}));

    {
        // A day before its end: renewed on start, not left to run out.
        SyncService service(home.secrets, home.preferences, home.executor);
        // The clock works in seconds: 24 * 3600 is 86400, one day before the end. It has to be set
        // before `initialize`, where the stored login is judged.
        service.setClock([expiry] { return expiry - 24 * 3600; });
        QVERIFY(awaitFuture(service.initialize(testServerUrl().toString())));
        // The renewed record is the server's, with fields the stored one lacked.
        QTRY_VERIFY(home.secrets.values.value("pb_auth").contains("collectionName"));
        QVERIFY(service.isLoggedIn());
    }
    {
        SyncService service(home.secrets, home.preferences, home.executor);
        // Ten days past the end. The login still in the keychain is no longer accepted, but it is
        // reported as expired and not as if nobody had ever logged in, so that the learner is
        // asked to log in again.
        service.setClock([expiry] { return expiry + 10 * 24 * 3600; });
        QVERIFY(awaitFuture(service.initialize(testServerUrl().toString())));
        QVERIFY(!service.isLoggedIn());
        QVERIFY(service.isSessionExpired());
        QCOMPARE(failureOf(service.syncAllData()), QStringLiteral("登录已过期，请重新登录"));
    }
    {
        // A token the server no longer honours ends as an expired login too.
        home.secrets.values.insert("pb_auth", storedPair(tokenWith(R"({"exp":4102444800})"), {{"id", account.id}}));
        SyncService service(home.secrets, home.preferences, home.executor);
        QVERIFY(awaitFuture(service.initialize(testServerUrl().toString())));
        // The expiry lies far ahead, so the token looks valid on the device. Only the first
        // request to the server shows that it is not accepted.
        QVERIFY(service.isLoggedIn());
        QCOMPARE(failureOf(service.syncAllData()), QStringLiteral("登录已过期，请重新登录"));
        // The refusal has to change the state as well, so that later checks see an expired login
        // and not an active one.
        QVERIFY(service.isSessionExpired());
    }
}

QTEST_GUILESS_MAIN(SyncServiceTest)
#include "tst_sync_service.moc"
