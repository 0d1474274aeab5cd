#pragma once

#include "core/database/database_helper.h"
#include "state/app_settings.h"
#include "state/study_engine.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class DatabaseExecutor;

// The headed notes on the back of a phrase or sentence card.
enum class NoteHeading { UsageNote, GrammarPoints, RelatedWords, KeyWords, KeyPhrases, SentenceType };

struct CardNote
{
    NoteHeading heading;
    QString text; // content, in the simplified script
};

// One flip card: the item as shown, and for phrases and sentences the notes
// of its back. A word's back shows its English definition instead.
struct StudyCard
{
    Word item;
    QList<CardNote> notes;
};

// The day's flip cards of one item type: the queue, the verdicts, the related
// phrase and sentence of each word, and the day's completion.
class StudyCardViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ItemTypes::Type itemType READ itemType WRITE setItemType NOTIFY itemTypeChanged)
    Q_PROPERTY(StudyState studyState READ studyState WRITE setStudyState NOTIFY studyStateChanged)
    // One unit of the pack, as its row names it in the route: a unit number or
    // a word category. Empty: the day's queue of the whole pack.
    Q_PROPERTY(QString unit READ unit WRITE setUnit NOTIFY unitChanged)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY unitChanged)
    Q_PROPERTY(AppSettings settings READ settings WRITE setSettings NOTIFY settingsChanged)

    Q_PROPERTY(bool started READ started NOTIFY cardChanged)
    Q_PROPERTY(bool finished READ finished NOTIFY cardChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool flipped READ flipped NOTIFY flippedChanged)
    Q_PROPERTY(int count READ count NOTIFY cardChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY cardChanged)
    Q_PROPERTY(int correctCount READ correctCount NOTIFY cardChanged)
    Q_PROPERTY(int wrongCount READ wrongCount NOTIFY cardChanged)
    Q_PROPERTY(qreal progress READ progress NOTIFY cardChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY cardChanged)

    // The current card, as shown.
    Q_PROPERTY(Word current READ current NOTIFY cardChanged)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY cardChanged)
    Q_PROPERTY(bool hasPhonetic READ hasPhonetic NOTIFY cardChanged)
    Q_PROPERTY(QString phoneticText READ phoneticText NOTIFY cardChanged)
    Q_PROPERTY(int backWordPixelSize READ backWordPixelSize NOTIFY cardChanged)
    Q_PROPERTY(QString meaning READ meaning NOTIFY cardChanged)
    Q_PROPERTY(QString exampleText READ exampleText NOTIFY cardChanged)
    Q_PROPERTY(QString exampleZh READ exampleZh NOTIFY cardChanged)
    Q_PROPERTY(QString coreSense READ coreSense NOTIFY cardChanged)
    Q_PROPERTY(QString notes READ notes NOTIFY cardChanged)
    // The heading over the notes: a word's English definition, or a phrase's or sentence's study notes.
    Q_PROPERTY(QString notesTitle READ notesTitle NOTIFY cardChanged)
    Q_PROPERTY(bool showExample READ showExample NOTIFY cardChanged)
    Q_PROPERTY(bool showContextChain READ showContextChain NOTIFY cardChanged)
    // The current card is marked as favourite (as stored, then as toggled here).
    Q_PROPERTY(bool favorite READ favorite NOTIFY cardChanged)
    Q_PROPERTY(bool hasRelatedPhrase READ hasRelatedPhrase NOTIFY cardChanged)
    Q_PROPERTY(Phrase relatedPhrase READ relatedPhrase NOTIFY cardChanged)
    Q_PROPERTY(bool hasRelatedSentence READ hasRelatedSentence NOTIFY cardChanged)
    Q_PROPERTY(Sentence relatedSentence READ relatedSentence NOTIFY cardChanged)

    // The finished day earned the day's star (only its first completion does).
    Q_PROPERTY(bool starEarned READ starEarned NOTIFY cardChanged)

    // Days in a row, today included once it is done.
    Q_PROPERTY(int streak READ streak NOTIFY studyStateChanged)

public:
    static constexpr int kFlipMs = 320;
    static constexpr int kTurnBackPauseMs = 150;
    static constexpr double kWordRate = 0.45;
    static constexpr double kExampleRate = 0.5;

    using Speaker = std::function<void(const QString &text, const QString &accent, double rate)>;
    // Runs `then` after `ms`; tests replace it to step through a verdict.
    using Delay = std::function<void(int ms, std::function<void()> then)>;

    explicit StudyCardViewModel(QObject *parent = nullptr);

    // The category label of a word card; empty for phrases and sentences.
    static QString badgeTextFor(const QString &categoryId);
    // The preferred accent's transcription, else the other one; the label names the accent of the
    // transcription shown ("us [..]" / "uk [..]"), empty when there is none.
    static QString phoneticLabel(const Word &item, const QString &accent);
    static int backWordPixelSizeFor(const QString &text);
    static StudyCard cardFromPhrase(const Phrase &phrase);
    static StudyCard cardFromSentence(const Sentence &sentence);
    static QString noteHeading(NoteHeading heading);
    // A note's content as the learner reads it: lists with a blank after each
    // comma (Chinese ones with 、), a sentence type by its Chinese name.
    static QString noteContent(const CardNote &note);
    static QString sentenceTypeName(const QString &stored);
    // The headed notes, each heading on its own line above its content in the script.
    static QString notesText(const QList<CardNote> &notes, ChineseScript script);
    // The queue for an item type: new items first, then due ones.
    static QList<StudyCard> queueFor(const StudyState &state, ItemType itemType);
    // The route names the type in its query ("/study?type=phrase"); anything else studies words.
    Q_INVOKABLE static ItemTypes::Type itemTypeFromRoute(const QString &type);

    // Test seams; the app uses the shared executor, engine and speech service.
    void setExecutor(DatabaseExecutor *executor) { m_executor = executor; }
    void setStudy(StudyEngine *study) { m_study = study; }
    void setSpeaker(Speaker speaker) { m_speaker = std::move(speaker); }
    void setDelay(Delay delay) { m_delay = std::move(delay); }
    // Reads the AI key when the record does not hold it yet (the keychain is read on first need).
    using KeyLoader = std::function<QFuture<QString>()>;
    void setKeyLoader(KeyLoader loader) { m_keyLoader = std::move(loader); }

    ItemType itemType() const { return m_itemType; }
    void setItemType(ItemType type);
    QString unit() const { return m_unit; }
    void setUnit(const QString &unit);
    QString category() const { return m_category; }
    void setCategory(const QString &category);
    // The unit the route names, if any; a number that does not read is no unit.
    WordUnit wordUnit() const;
    const StudyState &studyState() const { return m_studyState; }
    void setStudyState(const StudyState &state);
    const AppSettings &settings() const { return m_settings; }
    void setSettings(const AppSettings &settings);

    bool started() const { return m_started; }
    bool finished() const { return m_finished; }
    bool busy() const { return m_busy; }
    bool flipped() const { return m_flipped; }
    int count() const { return int(m_cards.size()); }
    int currentIndex() const { return m_index; }
    int correctCount() const { return m_correct; }
    int wrongCount() const { return m_wrong; }
    const QList<StudyCard> &cards() const { return m_cards; }
    qreal progress() const;
    QString progressText() const;

    Word current() const;
    QString badgeText() const { return badgeTextFor(current().categoryId); }
    bool hasPhonetic() const;
    QString phoneticText() const { return phoneticLabel(current(), m_settings.accent); }
    int backWordPixelSize() const { return backWordPixelSizeFor(current().word); }
    QString meaning() const { return current().meaningIn(m_settings.chineseScript); }
    QString exampleText() const;
    QString exampleZh() const;
    QString coreSense() const { return current().coreSenseIn(m_settings.chineseScript); }
    // The English definition of a word, the usage and grammar notes of a phrase or sentence.
    QString notes() const;
    QString notesTitle() const;
    bool showExample() const;
    bool showContextChain() const;
    bool favorite() const { return m_favorites.contains(current().rawId); }
    // Finishes when the queue's favourite marks have been read.
    QFuture<void> pendingFavorites() const { return m_favoritesLoad; }
    bool hasRelatedPhrase() const { return m_relatedPhrases.contains(current().rawId); }
    Phrase relatedPhrase() const { return m_relatedPhrases.value(current().rawId); }
    bool hasRelatedSentence() const { return m_relatedSentences.contains(current().rawId); }
    Sentence relatedSentence() const { return m_relatedSentences.value(current().rawId); }

    int streak() const { return m_streak; }
    bool starEarned() const { return m_starEarned; }

    // Reads the queue once; waits for the engine's first load when it has not finished.
    Q_INVOKABLE void start();
    Q_INVOKABLE void toggleFlip();
    // The learner leaves the screen: when cards were answered and the day was
    // not completed, the engine reloads so every screen shows what was written.
    Q_INVOKABLE void leave();
    // The verdict on the current card; ignored while one is being written.
    Q_INVOKABLE void answer(CardVerdicts::Verdict verdict);
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void speakText(const QString &text, double rate = kWordRate);
    Q_INVOKABLE void speakWord() { speakText(current().word, kWordRate); }
    Q_INVOKABLE void speakExample() { speakText(exampleText(), kExampleRate); }
    // Speech could not be played: said once per study session, not at every card.
    void noteSpeechFailure();
    // Asks for the sheet once the assistant is on and has a key; otherwise the
    // orange message. The key may have to be read from the keychain first.
    Q_INVOKABLE void openAiExplanation(const QString &mode);

signals:
    void itemTypeChanged();
    void unitChanged();
    void studyStateChanged();
    void settingsChanged();
    void cardChanged();
    void flippedChanged();
    void busyChanged();
    void message(const QString &text);
    void aiExplanationRequested(const QString &mode);

private:
    StudyEngine *study() const;
    DatabaseExecutor &executor() const;
    void buildQueue();
    void showQueue(const QList<StudyCard> &cards);
    void speakCurrentWord();
    void afterFeedback();
    void advance();
    void complete();
    void setBusy(bool busy);
    void loadRelated(int index);
    void loadFavorites();

    ItemType m_itemType = ItemType::Word;
    QString m_unit;
    QString m_category;
    StudyState m_studyState;
    AppSettings m_settings;
    DatabaseExecutor *m_executor = nullptr;
    QPointer<StudyEngine> m_study;
    Speaker m_speaker;
    Delay m_delay;
    KeyLoader m_keyLoader;

    bool m_startRequested = false;
    bool m_started = false;
    bool m_finished = false;
    bool m_busy = false;
    bool m_flipped = false;
    QList<StudyCard> m_cards;
    int m_index = 0;
    int m_correct = 0;
    int m_wrong = 0;
    QElapsedTimer m_clock;
    QHash<QString, Sentence> m_fallbackExamples;
    QHash<QString, Phrase> m_relatedPhrases;
    QHash<QString, Sentence> m_relatedSentences;
    int m_streak = 0;
    QSet<QString> m_favorites;
    QSet<QString> m_toggledHere;
    QFuture<void> m_favoritesLoad;
    bool m_starEarned = false;
    bool m_speechFailureSaid = false;
    bool m_completing = false;
    bool m_left = false;
};

// The word → phrase → sentence walk of one word card.
class ContextChainViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Word item READ item WRITE setItem NOTIFY changed)
    Q_PROPERTY(Phrase phrase READ phrase NOTIFY changed)
    Q_PROPERTY(Sentence sentence READ sentence NOTIFY changed)
    Q_PROPERTY(ChineseScripts::Script chineseScript READ chineseScript WRITE setChineseScript NOTIFY changed)
    Q_PROPERTY(int stepCount READ stepCount NOTIFY changed)
    Q_PROPERTY(int currentStep READ currentStep NOTIFY changed)
    // What the current step shows: the word, the phrase or the sentence.
    Q_PROPERTY(ItemTypes::Type step READ step NOTIFY changed)
    Q_PROPERTY(bool isFirst READ isFirst NOTIFY changed)
    Q_PROPERTY(bool isLast READ isLast NOTIFY changed)
    Q_PROPERTY(QString wordMeaning READ wordMeaning NOTIFY changed)
    Q_PROPERTY(QString phraseMeaning READ phraseMeaning NOTIFY changed)
    Q_PROPERTY(QString phraseUsageNote READ phraseUsageNote NOTIFY changed)
    Q_PROPERTY(QString sentenceTranslation READ sentenceTranslation NOTIFY changed)

public:
    static constexpr double kRate = 0.45;

    explicit ContextChainViewModel(QObject *parent = nullptr);

    Word item() const { return m_item; }
    void setItem(const Word &item);
    Phrase phrase() const { return m_phrase.value_or(Phrase()); }
    Sentence sentence() const { return m_sentence.value_or(Sentence()); }
    ChineseScript chineseScript() const { return m_script; }
    void setChineseScript(ChineseScript script);
    // The related items are fixed when the sheet opens; this also rebuilds the steps.
    Q_INVOKABLE void setRelated(const QVariant &phrase, const QVariant &sentence);
    void setRelated(const std::optional<Phrase> &phrase, const std::optional<Sentence> &sentence);

    QList<ItemType> steps() const;
    int stepCount() const { return int(steps().size()); }
    int currentStep() const { return m_current; }
    ItemType step() const { return steps().value(m_current); }
    bool isFirst() const { return m_current == 0; }
    bool isLast() const { return m_current >= steps().size() - 1; }
    QString wordMeaning() const;
    QString phraseMeaning() const { return phrase().meaningIn(m_script); }
    QString phraseUsageNote() const { return phrase().usageNoteIn(m_script); }
    QString sentenceTranslation() const { return sentence().translationIn(m_script); }

    Q_INVOKABLE void back();
    // Moves on; returns the text to speak for the new step (empty when nothing moved).
    Q_INVOKABLE QString next();
    QString speechFor(ItemType step) const;

signals:
    void changed();

private:
    Word m_item;
    std::optional<Phrase> m_phrase;
    std::optional<Sentence> m_sentence;
    ChineseScript m_script = ChineseScript::Simplified;
    int m_current = 0;
};
