/*
 * Registers throw-away users on a running PocketBase server and reads or writes records in their
 * name. The static create() signs a user up, logs in and keeps the token and id; records() and the
 * other create() depend on both, so a TestAccount has to come from there. Each call looks the
 * server's address up again and builds its own client, so accounts share nothing here but the
 * server.
 */
#pragma once

// The real PocketBase server the test fixture started (tools/pocketbase/pb_server.py),
// and throw-away accounts on it.

#include "core/sync_service/pocketbase_client.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

// The keychain's "pb_auth" value for a token and a user record.
inline QString storedPair(const QString &token, const QJsonObject &record)
{
    // The record goes under "model" here, although the login answer carries it under "record".
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"token", token}, {"model", record}}).toJson());
}

inline QUrl testServerUrl()
{
    QFile file(qEnvironmentVariable("LUMORA_PB_DIR") + QStringLiteral("/url"));
    // qFatal() ends the whole process, so no test runs on without a server.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("No test server: run through ctest (the pocketbase fixture) or set LUMORA_PB_DIR");
    // Trimmed because a line break at the end of the file would become part of the address.
    return QUrl(QString::fromUtf8(file.readAll()).trimmed());
}

struct TestAccount
{
    QString email;
    QString password;
    QString id;
    QString token;

    // A new account, logged in; every call makes another.
    static TestAccount create()
    {
        TestAccount account;
        // Id128 is 32 hex digits without braces or dashes; twelve random ones keep accounts from
        // colliding on a server that outlives a single test.
        account.email = QStringLiteral("k%1@lumora.test").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        account.password = QStringLiteral("secret-%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(6));
        PocketBaseClient client(testServerUrl());
        // Signing up comes first and without a token, as no account exists yet to log in with.
        client.post(QStringLiteral("/api/collections/users/records"),
                    QJsonObject{{QStringLiteral("email"), account.email},
                                {QStringLiteral("password"), account.password},
                                {QStringLiteral("passwordConfirm"), account.password}});
        const QJsonObject login = client
                                      .post(QStringLiteral("/api/collections/users/auth-with-password"),
                                            QJsonObject{{QStringLiteral("identity"), account.email},
                                                        {QStringLiteral("password"), account.password}})
                                      .toObject();
        account.token = login.value(QStringLiteral("token")).toString();
        account.id = login.value(QStringLiteral("record")).toObject().value(QStringLiteral("id")).toString();
        return account;
    }

    // Every record of the collection the account can see.
    QList<QJsonObject> records(const QString &collection) const
    {
        PocketBaseClient api(testServerUrl(), token);
        QList<QJsonObject> all;
        // Asks for a single page of up to 1000, oldest first; id settles the order of records
        // created at the same moment.
        const QJsonArray items = api.get(QStringLiteral("/api/collections/%1/records").arg(collection),
                                         QUrlQuery(QStringLiteral("perPage=1000&sort=created,id")))
                                     .toObject()
                                     .value(QStringLiteral("items"))
                                     .toArray();
        for (const QJsonValue &item : items)
            all.append(item.toObject());
        return all;
    }

    // Stores a record owned by this account and returns the server's answer. The body is a copy,
    // and a "user" already in it is replaced by this account's id.
    QJsonObject create(const QString &collection, QJsonObject body) const
    {
        body.insert(QStringLiteral("user"), id);
        PocketBaseClient api(testServerUrl(), token);
        return api.post(QStringLiteral("/api/collections/%1/records").arg(collection), body).toObject();
    }
};
