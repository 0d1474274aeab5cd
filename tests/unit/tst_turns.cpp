/*
 * Checks how Turns handles a short dialogue between speakers A and B written in one line. shown()
 * puts each turn on its own line and keeps the labels, while spoken() drops the labels and joins
 * the turns with a space. Text that is not such an exchange comes back from both unchanged.
 */
#include "core/speech/turns.h"

#include <QTest>

class TestTurns : public QObject
{
    Q_OBJECT

private slots:
    void exchanges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("english") << "A: Are you a new student? B: Yes, I am."
                                 << "A: Are you a new student?\nB: Yes, I am."
                                 << "Are you a new student? Yes, I am.";
        // The full-width colon marks a speaker as well. The source has no space between the turns,
        // yet spoken() puts one there.
        QTest::newRow("chinese") << "A：你是新生吗？B：是的，我是。"
                                 << "A：你是新生吗？\nB：是的，我是。"
                                 << "你是新生吗？ 是的，我是。";
        QTest::newRow("four turns") << "A: Hi! B: Hello! A: How are you? B: Fine, thanks."
                                    << "A: Hi!\nB: Hello!\nA: How are you?\nB: Fine, thanks."
                                    << "Hi! Hello! How are you? Fine, thanks.";
        // The text does not open with a speaker's label, so the later "B:" splits nothing.
        QTest::newRow("not an exchange") << "Plan A: we meet at B: the gate." << "Plan A: we meet at B: the gate."
                                         << "Plan A: we meet at B: the gate.";
        QTest::newRow("one speaker") << "Does anyone have another pen? Mine doesn't work."
                                     << "Does anyone have another pen? Mine doesn't work."
                                     << "Does anyone have another pen? Mine doesn't work.";
        // The first "B:" stands in the middle of a sentence and stays. The second follows a
        // question mark and starts a new turn.
        QTest::newRow("letters in words") << "A: Is B: a letter? B: Yes." << "A: Is B: a letter?\nB: Yes."
                                          << "Is B: a letter? Yes.";
        QTest::newRow("empty") << "" << "" << "";
    }
    void exchanges()
    {
        QFETCH(QString, text);
        QTEST(Turns::shown(text), "shown");
        QTEST(Turns::spoken(text), "spoken");
    }
};

QTEST_GUILESS_MAIN(TestTurns)
#include "tst_turns.moc"
