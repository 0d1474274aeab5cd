// The login screen's rules and its requests against a real PocketBase server
// (started by the test fixture).

#include "core/database/database_executor.h"
#include "fakes/fake_platform.h"
#include "helpers/pocketbase_account.h"
#include "store_fixture.h"
#include "views/login_view.h"

#include <QtTest>

// Every test drives a LoginViewModel wired to a real SyncService, with in-memory stores for
// secrets and preferences, so a test can check both what the screen shows and what reached the
// service or was stored.
class LoginViewTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void validation_data();
    void validation();
    void logsInAndClosesWithTheMessage();
    void registersThenLogsIn();
    void refusalShowsTheServersReasonAndSwitchingClearsIt();
    void resetMail_data();
    void resetMail();
    void nothingIsSentForABadForm();

private:
    // The tests type this string into the form and also compare it with the stored address, so
    // both sides use the same spelling of the URL.
    QString server() const { return testServerUrl().toString(); }

    MemorySecretStore m_secrets;
    MemoryPreferenceStore m_preferences;
    // Declared in the order they are built on one another. Members are destroyed in reverse, so
    // even without cleanup() the view model would go before the service it points to.
    std::unique_ptr<StoreFixture> m_store;
    std::unique_ptr<DatabaseExecutor> m_executor;
    std::unique_ptr<SyncService> m_sync;
    std::unique_ptr<LoginViewModel> m_vm;
};

// Qt Test calls this before each test function and before each data row. The two memory stores are
// plain members that live through the whole run, so they are emptied by hand; otherwise an address
// or login saved by one test would be found by the next.
void LoginViewTest::init()
{
    m_preferences.values.clear();
    m_secrets.values.clear();
    m_store = std::make_unique<StoreFixture>();
    m_executor = std::make_unique<DatabaseExecutor>(m_store->db());
    m_sync = std::make_unique<SyncService>(m_secrets, m_preferences, *m_executor);
    m_vm = std::make_unique<LoginViewModel>();
    // The view model receives a bare pointer and m_sync keeps the ownership, which is why
    // cleanup() has to release the view model first.
    m_vm->setSync(m_sync.get());
}

// Releases in the reverse order of init(): view model, service, executor, store. Each object goes
// before the one it was built on.
void LoginViewTest::cleanup()
{
    m_vm.reset();
    m_sync.reset();
    m_executor.reset();
    m_store.reset();
}

// One row per rule. An empty string in the errors column means the field is accepted, so each row
// also checks that no other field is blamed.
void LoginViewTest::validation_data()
{
    QTest::addColumn<bool>("registerMode");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("errors"); // server, name, email, password

    const QString ok = QStringLiteral("https://sync.family.test");
    QTest::newRow("all fine") << false << ok << "" << "mum@home.test" << "12345678" << QStringList{"", "", "", ""};
    QTest::newRow("blanks around the e-mail") << false << ok << "" << "  mum@home.test " << "12345678"
                                              << QStringList{"", "", "", ""};
    // The password is taken as typed: eight blanks pass, while the blanks around the e-mail in the
    // row above are ignored.
    QTest::newRow("8 blanks are a password") << false << ok << "" << "a.b-c_d@x.cn" << "        "
                                             << QStringList{"", "", "", ""};
    // One below the minimum of 8; the first row holds the shortest accepted length.
    QTest::newRow("7 characters") << false << ok << "" << "mum@home.test" << "1234567"
                                  << QStringList{"", "", "", "密码长度不能少于 8 位"};
    // Eight characters, though 24 bytes in UTF-8. A password may be non-ASCII, unlike the e-mail
    // address further down.
    QTest::newRow("8 Chinese characters") << false << ok << "" << "mum@home.test" << "八个汉字的密码啊"
                                          << QStringList{"", "", "", ""};
    // Register mode is on because only then is the name required. Server, name and e-mail hold
    // blanks and still count as empty; the password is really empty.
    QTest::newRow("everything blank") << true << "  " << "  " << " " << ""
                                      << QStringList{"请填写服务器地址", "请输入称谓", "请输入邮箱地址", "请输入密码"};
    QTest::newRow("name ignored when logging in") << false << ok << "" << "mum@home.test" << "12345678"
                                                  << QStringList{"", "", "", ""};
    // The ending "email" has five letters and is refused, while "cn" and "test" in the rows above
    // pass.
    QTest::newRow("five-letter ending") << false << ok << "" << "mum@home.email" << "12345678"
                                        << QStringList{"", "", "请输入有效的邮箱地址", ""};
    QTest::newRow("no dot after @") << false << ok << "" << "mum@home" << "12345678"
                                    << QStringList{"", "", "请输入有效的邮箱地址", ""};
    QTest::newRow("non-ASCII letters") << false << ok << "" << "妈妈@home.cn" << "12345678"
                                       << QStringList{"", "", "请输入有效的邮箱地址", ""};
    // The host alone is not enough, and the next row shows that a scheme other than http or https
    // gets the same message.
    QTest::newRow("server without scheme") << false << "sync.family.test" << "" << "mum@home.test" << "12345678"
                                           << QStringList{"请输入以 http:// 或 https:// 开头的服务器地址", "", "", ""};
    QTest::newRow("server file address") << false << "file:///tmp" << "" << "mum@home.test" << "12345678"
                                         << QStringList{"请输入以 http:// 或 https:// 开头的服务器地址", "", "", ""};
}

// validate() is called on the class and returns one text per field, so these rows need neither the
// server nor the service. The extra parentheses keep the commas of the braced list from splitting
// the macro's arguments.
void LoginViewTest::validation()
{
    QFETCH(bool, registerMode);
    QFETCH(QString, server);
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QStringList, errors);
    const auto found = LoginViewModel::validate(registerMode, server, name, email, password);
    QCOMPARE((QStringList{found.server, found.name, found.email, found.password}), errors);
}

void LoginViewTest::logsInAndClosesWithTheMessage()
{
    const TestAccount account = TestAccount::create();
    // The spy is connected before submit(), so the signal cannot be missed.
    QSignalSpy closed(m_vm.get(), &LoginViewModel::loggedIn);
    m_vm->submit(" " + server() + " ", "", "  " + account.email + " ", account.password);
    // Checked before the event loop runs again: submit() has to mark the form busy at once, not
    // when the reply arrives.
    QVERIFY(m_vm->busy());
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(closed.first().first().toString(), QStringLiteral("登录成功！"));
    QVERIFY(!m_vm->busy());
    QVERIFY(m_sync->isLoggedIn());
    QCOMPARE(m_sync->currentUserEmail(), account.email);
    // The address is kept for the next time, trimmed.
    QCOMPARE(m_preferences.values.value("pb_server_url").toString(), server());
}

void LoginViewTest::registersThenLogsIn()
{
    QSignalSpy closed(m_vm.get(), &LoginViewModel::loggedIn);
    m_vm->setRegisterMode(true);
    // The server refuses an address it already knows, as the next test shows, so the current time
    // in milliseconds makes a new one for each run.
    const QString email = QStringLiteral("new.%1@lumora.test").arg(QDateTime::currentMSecsSinceEpoch());
    // One submit() covers both requests: a single loggedIn signal is expected, and the service
    // must already hold the new user.
    m_vm->submit(server(), " 澜朵 ", email, "12345678");
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(closed.first().first().toString(), QStringLiteral("注册并登录成功！"));
    QCOMPARE(m_sync->currentUserEmail(), email);
}

// Runs two refusals in a row on one view model: a wrong password at login, then a registration
// with an address that already has an account.
void LoginViewTest::refusalShowsTheServersReasonAndSwitchingClearsIt()
{
    const TestAccount account = TestAccount::create();
    QSignalSpy closed(m_vm.get(), &LoginViewModel::loggedIn);
    m_vm->submit(server(), "", account.email, "wrong-password");
    QTRY_VERIFY(!m_vm->busy());
    // Only the beginning is compared, which leaves room for more text after it. The full text is
    // printed on failure.
    QVERIFY2(m_vm->errorText().startsWith(QStringLiteral("邮箱或密码不正确")), qPrintable(m_vm->errorText()));
    QCOMPARE(closed.count(), 0);

    // Changing the mode must drop the old message; it spoke about a login and would mislead above
    // the registration form.
    m_vm->setRegisterMode(true);
    QVERIFY(m_vm->errorText().isEmpty());
    m_vm->submit(server(), "Ben", account.email, "12345678");
    QTRY_VERIFY(!m_vm->busy());
    QVERIFY2(m_vm->errorText().startsWith(QStringLiteral("该邮箱已注册")), qPrintable(m_vm->errorText()));
    QVERIFY(!m_sync->isLoggedIn());
}

// The sent column is also compared with the service's isInitialized(). Three blanks count as an
// empty field.
void LoginViewTest::resetMail_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("error");
    QTest::newRow("an address") << "someone@lumora.test" << true << "";
    QTest::newRow("empty field") << "   " << false << "请先在邮箱输入框中填写您的邮箱，然后再点击重置密码。";
}

void LoginViewTest::resetMail()
{
    QFETCH(QString, email);
    QFETCH(bool, sent);
    QFETCH(QString, error);
    m_vm->resetPassword(server(), email);
    // For the empty field the form may never become busy, and then this passes at once; for the
    // address it waits for the reply.
    QTRY_VERIFY(!m_vm->busy());
    QCOMPARE(m_vm->resetSent(), sent);
    QCOMPARE(m_vm->errorText(), error);
    QCOMPARE(m_sync->isInitialized(), sent); // nothing set up, nothing sent for an empty field
}

// No waiting is needed here: a bad server address is refused inside the call, so busy is already
// false on return. The address must not be stored as a preference either.
void LoginViewTest::nothingIsSentForABadForm()
{
    m_vm->submit("ftp://sync.family.test", "", "mum@home.test", "12345678");
    QVERIFY(!m_vm->busy());
    QVERIFY(!m_vm->serverError().isEmpty());
    QVERIFY(!m_sync->isInitialized());
    QVERIFY(!m_preferences.values.contains("pb_server_url"));

    // The e-mail is valid, so the server address alone can be the reason for the refusal.
    m_vm->resetPassword("not an address", "mum@home.test");
    QVERIFY(!m_vm->busy());
    QVERIFY(!m_vm->serverError().isEmpty());
    QVERIFY(!m_sync->isInitialized());
}

QTEST_GUILESS_MAIN(LoginViewTest)
#include "tst_login_view.moc"
