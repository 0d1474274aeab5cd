/*
 * Checks that one data folder has one primary instance at a time. Two objects in the same process
 * play the two starts: the first to claim a folder becomes primary, and a later one becomes
 * secondary and makes the first emit its activation signal.
 */
#include "core/platform/single_instance.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void laterStartOnTheSameFolderShowsTheFirst()
    {
        QTemporaryDir folder;
        SingleInstance first(folder.path());
        QCOMPARE(first.claim(), SingleInstance::Role::Primary);
        QSignalSpy shown(&first, &SingleInstance::activationRequested);

        SingleInstance second(folder.path());
        QCOMPARE(second.claim(), SingleInstance::Role::Secondary);
        QVERIFY(second.reachedPrimary());
        // Waiting runs the event loop that the first instance needs to notice the second, as both
        // live in this thread.
        QVERIFY(shown.wait(5000));
    }

    void otherFoldersRunSideBySide()
    {
        QTemporaryDir one, two;
        SingleInstance first(one.path());
        SingleInstance second(two.path());
        QCOMPARE(first.claim(), SingleInstance::Role::Primary);
        QCOMPARE(second.claim(), SingleInstance::Role::Primary);
        QVERIFY(SingleInstance::serverName(one.path()) != SingleInstance::serverName(two.path()));
    }

    void folderIsFreeAgainAfterTheFirstEnds()
    {
        QTemporaryDir folder;
        {
            // The inner scope ends the first instance; its destructor has to release the folder
            // for the next claim.
            SingleInstance first(folder.path());
            QCOMPARE(first.claim(), SingleInstance::Role::Primary);
        }
        SingleInstance next(folder.path());
        QCOMPARE(next.claim(), SingleInstance::Role::Primary);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
