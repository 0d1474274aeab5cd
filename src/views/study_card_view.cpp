/*
 * Runs one card session and the word, phrase and sentence steps shown with a word. The queue is
 * built once both start() has been called and a loaded study state has arrived; it comes from that
 * state or, for a single unit, from the database. Each answer is written by the engine first, and
 * only its success moves on to the next card or, after the last, completes the day. Database work
 * runs through the executor, and its results return in continuations bound to the view model.
 * Leaving early asks the engine to reload, so that the answers given show elsewhere.
 */
#include "views/study_card_view.h"

#include "core/database/database_executor.h"
#include "core/i18n/chinese_converter.h"
#include "core/speech/turns.h"
#include "core/tts_service/tts_service.h"
#include "state/app_context.h"
#include "state/settings_manager.h"

#include <QDebug>
#include <QTimer>

namespace {

// What the loader found for one word; each lookup fails on its own.
struct RelatedLookup
{
    // Looked up only when the word has no English example of its own.
    std::optional<Sentence> fallback;
    QString fallbackError;
    std::optional<Phrase> phrase;
    std::optional<Sentence> sentence;
    // Shared by the phrase and sentence lookups, since an error in either one drops both.
    QString chainError;
};

} // namespace

// ---------------------------------------------------------------- StudyCardViewModel

StudyCardViewModel::StudyCardViewModel(QObject *parent) : QObject(parent)
{
    // Runs from construction, so the seconds reported by complete() include the time spent waiting
    // for the queue.
    m_clock.start();
}

// Other ids give an empty text, among them the "phrase" and "sentence" that the card converters
// below set.
QString StudyCardViewModel::badgeTextFor(const QString &categoryId)
{
    if (categoryId == QLatin1String("op"))
        return tr("动作/操作 (Operations)");
    if (categoryId == QLatin1String("gt"))
        return tr("通用事物 (General Things)");
    if (categoryId == QLatin1String("pt"))
        return tr("图示事物 (Picturable)");
    if (categoryId == QLatin1String("qg"))
        return tr("性质/描述 (Qualities)");
    if (categoryId == QLatin1String("qo"))
        return tr("反义对 (Opposites)");
    return QString();
}

// The accent is a preference, not a filter. With "us" chosen and only a British transcription
// stored, showUs is false and the label starts with "uk ["; any other accent prefers the British
// one and falls back the other way. Empty when neither is stored.
QString StudyCardViewModel::phoneticLabel(const Word &item, const QString &accent)
{
    const bool usFirst = accent == QLatin1String("us");
    const bool showUs = usFirst ? !item.phoneticUs.isEmpty() : item.phoneticUk.isEmpty();
    const QString &shown = showUs ? item.phoneticUs : item.phoneticUk;
    if (shown.isEmpty())
        return QString();
    return (showUs ? QStringLiteral("us [") : QStringLiteral("uk [")) + shown + u']';
}

// The size counts UTF-16 units: 20 still gives 28 pixels, 21 gives 22.
int StudyCardViewModel::backWordPixelSizeFor(const QString &text)
{
    return text.size() <= 20 ? 28 : 22;
}

// Fits the phrase into the fields of a Word so that the rest of the screen handles one kind of
// card. The notes are added even when their texts are empty: notesText leaves blank ones out,
// while notes() and notesTitle() tell a plain word by its empty list.
StudyCard StudyCardViewModel::cardFromPhrase(const Phrase &phrase)
{
    Word card;
    card.packId = phrase.packId;
    card.rawId = phrase.rawId;
    card.word = phrase.phrase;
    card.categoryId = QStringLiteral("phrase");
    card.meaningZhCn = phrase.meaningZh;
    card.phoneticUs = phrase.phonetic; // a phrase has one, American, transcription
    card.exampleEn = phrase.exampleEn;
    card.exampleZhCn = phrase.exampleZh;
    return {card,
            {{NoteHeading::UsageNote, phrase.usageNoteZh},
             {NoteHeading::GrammarPoints, phrase.grammarPoints},
             {NoteHeading::RelatedWords, phrase.relatedWords}}};
}

StudyCard StudyCardViewModel::cardFromSentence(const Sentence &sentence)
{
    Word card;
    card.packId = sentence.packId;
    card.rawId = sentence.rawId;
    // The Chinese text stands in when there is no English one, since this field is the card's main
    // text and what speakCurrentWord reads out.
    card.word = sentence.sentenceEn.isEmpty() ? sentence.sentenceZh : sentence.sentenceEn;
    card.categoryId = QStringLiteral("sentence");
    card.meaningZhCn = sentence.sentenceZh;
    card.exampleEn = sentence.sentenceEn;
    card.exampleZhCn = sentence.sentenceZh;
    return {card,
            {{NoteHeading::GrammarPoints, sentence.grammarPoints},
             {NoteHeading::KeyWords, sentence.relatedWords},
             {NoteHeading::KeyPhrases, sentence.relatedPhrases},
             {NoteHeading::SentenceType, sentence.sentenceType}}};
}

QString StudyCardViewModel::noteHeading(NoteHeading heading)
{
    switch (heading) {
    case NoteHeading::UsageNote:
        return tr("【用法说明】");
    case NoteHeading::GrammarPoints:
        return tr("【语法要点】");
    case NoteHeading::RelatedWords:
        return tr("【关联单词】");
    case NoteHeading::KeyWords:
        return tr("【重点单词】");
    case NoteHeading::KeyPhrases:
        return tr("【重点短语】");
    case NoteHeading::SentenceType:
        return tr("【句子类型】");
    }
    return QString();
}

// Compares without outer blanks and case, so " Question " is found as "question". A text that
// matches nothing is returned exactly as stored.
QString StudyCardViewModel::sentenceTypeName(const QString &stored)
{
    const QString type = stored.trimmed().toLower();
    if (type == u"statement")
        return tr("陈述句");
    if (type == u"question")
        return tr("疑问句");
    if (type == u"command" || type == u"imperative")
        return tr("祈使句");
    if (type == u"exclamation")
        return tr("感叹句");
    return stored; // already a name (older packs store the Chinese one)
}

// A usage note is kept whole because its commas belong to the prose.
QString StudyCardViewModel::noteContent(const CardNote &note)
{
    if (note.heading == NoteHeading::SentenceType)
        return sentenceTypeName(note.text);
    if (note.heading == NoteHeading::UsageNote)
        return note.text;
    // The other notes are lists as the packs store them, joined with bare commas.
    QStringList items;
    // Blank items are dropped: "a, ,b" becomes "a、b" for grammar points and "a, b" for the other
    // lists. Only the ASCII comma splits.
    for (const QString &item : note.text.split(u','))
        if (const QString trimmed = item.trimmed(); !trimmed.isEmpty())
            items.append(trimmed);
    return items.join(note.heading == NoteHeading::GrammarPoints ? QStringLiteral("、") : QStringLiteral(", "));
}

// Notes without content are skipped so that no heading stands alone. Only the stored content goes
// through the converter; the headings come from tr().
QString StudyCardViewModel::notesText(const QList<CardNote> &notes, ChineseScript script)
{
    QStringList blocks;
    for (const CardNote &note : notes) {
        const QString content = noteContent(note);
        if (!content.isEmpty())
            blocks.append(noteHeading(note.heading) + u'\n' + ChineseConverter::inScript(content, script));
    }
    return blocks.join(QStringLiteral("\n\n"));
}

// New items come before those due for review, each in the order of its list. Nothing removes
// duplicates, so an item in both lists would get two cards. Word cards carry no notes, which makes
// notes() show the English definition instead.
QList<StudyCard> StudyCardViewModel::queueFor(const StudyState &state, ItemType itemType)
{
    QList<StudyCard> queue;
    switch (itemType) {
    case ItemType::Phrase:
        for (const auto *list : {&state.todayNewPhrases, &state.todayReviewPhrases})
            for (const Phrase &phrase : *list)
                queue.append(cardFromPhrase(phrase));
        break;
    case ItemType::Sentence:
        for (const auto *list : {&state.todayNewSentences, &state.todayReviewSentences})
            for (const Sentence &sentence : *list)
                queue.append(cardFromSentence(sentence));
        break;
    case ItemType::Word:
        for (const auto *list : {&state.todayNewWords, &state.todayReviewWords})
            for (const Word &word : *list)
                queue.append({word, {}});
        break;
    }
    return queue;
}

// A route text that names no known type opens the word cards.
ItemTypes::Type StudyCardViewModel::itemTypeFromRoute(const QString &type)
{
    return itemTypeFromStorage(type).value_or(ItemType::Word);
}

void StudyCardViewModel::setItemType(ItemType type)
{
    if (m_itemType == type)
        return;
    m_itemType = type;
    emit itemTypeChanged();
}
void StudyCardViewModel::setUnit(const QString &unit)
{
    if (m_unit == unit)
        return;
    m_unit = unit;
    emit unitChanged();
}

// Shares unitChanged with setUnit because wordUnit() is worked out from both values.
void StudyCardViewModel::setCategory(const QString &category)
{
    if (m_category == category)
        return;
    m_category = category;
    emit unitChanged();
}

// A numeric unit wins over the category: unit "3" with category "op" selects unit 3. A unit that
// is not a number, the empty text included, leaves the choice to the category. Phrases and
// sentences get a default unit whatever was set.
WordUnit StudyCardViewModel::wordUnit() const
{
    if (m_itemType != ItemType::Word)
        return {};
    bool ok = false;
    const int number = m_unit.toInt(&ok);
    if (ok)
        return {.unitNo = number};
    return {.categoryId = m_category};
}

void StudyCardViewModel::setStudyState(const StudyState &state)
{
    m_studyState = state;
    // A replaced engine publishes an empty state before its first load; the
    // finished view keeps the last streak it knew until then.
    if (state.isInitialized && !state.isLoading)
        m_streak = state.consecutiveDays;
    emit studyStateChanged();
    // A start that waited for the engine's first load goes on now.
    if (m_startRequested && !m_started && m_studyState.isInitialized && !m_studyState.isLoading)
        buildQueue();
}

void StudyCardViewModel::setSettings(const AppSettings &settings)
{
    m_settings = settings;
    emit settingsChanged();
    emit cardChanged(); // texts follow the script (the translation is switched by now) and the accent
}

// Counts the card being shown, so the first of four gives 0.25 and the last 1.0. An empty queue
// gives 0 instead of dividing by zero.
qreal StudyCardViewModel::progress() const
{
    return m_cards.isEmpty() ? 0.0 : qreal(m_index + 1) / qreal(m_cards.size());
}

QString StudyCardViewModel::progressText() const
{
    return QStringLiteral("%1/%2").arg(m_cards.isEmpty() ? 0 : m_index + 1).arg(m_cards.size());
}

// value() returns a default-built card when the index is out of range, so before the queue arrives
// the texts are empty and nothing is read past the end.
Word StudyCardViewModel::current() const
{
    return m_cards.value(m_index).item;
}

QString StudyCardViewModel::notes() const
{
    const StudyCard card = m_cards.value(m_index);
    if (card.notes.isEmpty())
        return ChineseConverter::inScript(card.item.en, m_settings.chineseScript);
    return notesText(card.notes, m_settings.chineseScript);
}

QString StudyCardViewModel::notesTitle() const
{
    return m_cards.value(m_index).notes.isEmpty() ? tr("英文释义") : tr("学习要点");
}

bool StudyCardViewModel::hasPhonetic() const
{
    const Word item = current();
    return !item.phoneticUs.isEmpty() || !item.phoneticUk.isEmpty();
}

// Until the loader has found a fallback for this word, the lookup yields a default-built sentence
// and so an empty text; the cardChanged sent when it arrives makes the screen read again.
QString StudyCardViewModel::exampleText() const
{
    const Word item = current();
    if (!item.exampleEn.isEmpty())
        return Turns::shown(item.exampleEn);
    return Turns::shown(m_fallbackExamples.value(item.rawId).sentenceEn);
}

QString StudyCardViewModel::exampleZh() const
{
    const Word item = current();
    // Tests the English example, not the translation, so that both getters choose the same source.
    // Otherwise the translation of one sentence could stand under another.
    if (item.exampleEn.isEmpty())
        return Turns::shown(m_fallbackExamples.value(item.rawId).translationIn(m_settings.chineseScript));
    return Turns::shown(item.exampleZhIn(m_settings.chineseScript));
}

// A sentence card already has the sentence as its main text, and its example holds the same words.
bool StudyCardViewModel::showExample() const
{
    return m_itemType != ItemType::Sentence && !exampleText().isEmpty();
}

bool StudyCardViewModel::showContextChain() const
{
    return m_itemType == ItemType::Word && (hasRelatedPhrase() || hasRelatedSentence());
}

// An engine set on this object comes before the app's. It is looked up at each use rather than
// kept, as completing a day replaces the engine, and callers must expect null.
StudyEngine *StudyCardViewModel::study() const
{
    return m_study ? m_study.data() : AppContext::instance().study();
}

DatabaseExecutor &StudyCardViewModel::executor() const
{
    return m_executor ? *m_executor : DatabaseExecutor::instance();
}

// Only the first call counts. If the engine has not loaded yet, the request is remembered and
// setStudyState builds the queue later.
void StudyCardViewModel::start()
{
    if (m_startRequested)
        return;
    m_startRequested = true;
    if (m_studyState.isInitialized && !m_studyState.isLoading)
        buildQueue();
}

void StudyCardViewModel::buildQueue()
{
    const WordUnit unit = wordUnit();
    // The whole pack needs no read of its own: the state already holds today's lists.
    if (unit.isWholePack()) {
        showQueue(queueFor(m_studyState, m_itemType));
        return;
    }
    // A unit's day: its new and due words, as many as the day's limits allow.
    const QString packId = m_studyState.packId;
    // Limits, pack and unit are copied into locals before the job starts, so the work on the
    // database thread never reads members that this object may be changing.
    const int newLimit = int(SettingsManager::clampDailyLimit(m_settings.dailyNewLimit));
    const int dueLimit = int(SettingsManager::clampDailyLimit(m_settings.dailyReviewLimit));
    const QString word = storageName(ItemType::Word);
    executor()
        .run([=](DatabaseHelper &db) {
            QList<StudyCard> cards;
            for (const Word &item : parseRecords<Word>(db.getTodayNewItems(packId, word, newLimit, unit))
                                        + parseRecords<Word>(db.getTodayReviewItems(packId, word, dueLimit, unit)))
                cards.append({item, {}});
            return cards;
        })
        .then(this, [this](const QList<StudyCard> &cards) { showQueue(cards); })
        .onFailed(this, [this](const std::exception &error) {
            qDebug().noquote() << "Cannot read the unit's words: " + QString::fromUtf8(error.what());
            emit message(tr("读取单词失败，请稍后再试"));
            // An empty queue leads to the finished view, so a failed read does not leave the
            // learner on a screen that waits forever.
            showQueue({});
        });
}

// The new queue and index are in place before cardChanged goes out, because its listeners read the
// current card at once. loadRelated is started for the first word only and works through the rest
// by itself.
void StudyCardViewModel::showQueue(const QList<StudyCard> &cards)
{
    m_started = true;
    m_cards = cards;
    m_index = 0;
    loadFavorites();
    emit cardChanged();
    if (m_itemType == ItemType::Word)
        loadRelated(0);
    if (m_cards.isEmpty()) {
        // Nothing to study: the finished view at once, and no session is recorded.
        m_finished = true;
        emit cardChanged();
        return;
    }
    speakCurrentWord();
}

// Reads the marks for the pack of the first card and adds them to the set without clearing it. If
// the learner unmarks a word while the read is running, its id is in m_toggledHere and the older
// stored mark is not put back.
void StudyCardViewModel::loadFavorites()
{
    if (m_cards.isEmpty())
        return;
    const QString packId = m_cards.first().item.packId;
    const QString type = storageName(m_itemType);
    m_favoritesLoad = executor()
                          .run([packId, type](DatabaseHelper &db) { return db.getFavoriteItemIds(packId, type); })
                          .then(this,
                                [this](const QStringList &ids) {
                                    // A toggle made meanwhile wins over what was read before it.
                                    for (const QString &id : ids)
                                        if (!m_toggledHere.contains(id))
                                            m_favorites.insert(id);
                                    emit cardChanged();
                                })
                          .onFailed(this, [](const std::exception &error) {
                              qDebug().noquote() << "Cannot read the favourites: " + QString::fromUtf8(error.what());
                          });
}

// Looks up one word and starts the next only when that one is done, ending when the index reaches
// the size of the queue. At most one of these reads is thus waiting at a time, which leaves room
// in between for answers to be written on the same database thread.
void StudyCardViewModel::loadRelated(int index)
{
    if (index >= m_cards.size())
        return;
    const Word item = m_cards.at(index).item;
    executor()
        .run([item](DatabaseHelper &db) {
            RelatedLookup found;
            if (item.exampleEn.isEmpty()) {
                // Caught separately so that a failed fallback does not cost the word its phrase
                // and sentence.
                try {
                    found.fallback = db.getRelatedSentenceForWord(item.packId, item.word, item.rawId);
                } catch (const std::exception &error) {
                    found.fallbackError = QString::fromUtf8(error.what());
                }
            }
            try {
                found.phrase = db.getRelatedPhraseForWord(item.packId, item.word, item.rawId);
                found.sentence = db.getRelatedSentenceForWord(item.packId, item.word, item.rawId);
            } catch (const std::exception &error) {
                // The phrase may have been found before the sentence lookup threw; it is cleared
                // too, so an error leaves no half-filled chain.
                found.phrase.reset();
                found.sentence.reset();
                found.chainError = QString::fromUtf8(error.what());
            }
            return found;
        })
        .then(this,
              [this, item, index](const RelatedLookup &found) {
                  if (!found.fallbackError.isEmpty())
                      qDebug().noquote() << "Failed to load related sentence: " + found.fallbackError;
                  if (!found.chainError.isEmpty())
                      qDebug().noquote() << "Context chain loader error: " + found.chainError;
                  // Results are stored by the word's id and not by its position, so they stay
                  // right although the learner may have moved to another card by now.
                  if (found.fallback)
                      m_fallbackExamples.insert(item.rawId, *found.fallback);
                  if (found.phrase)
                      m_relatedPhrases.insert(item.rawId, *found.phrase);
                  if (found.sentence)
                      m_relatedSentences.insert(item.rawId, *found.sentence);
                  if (found.fallback || found.phrase || found.sentence)
                      emit cardChanged();
                  loadRelated(index + 1);
              })
        .onFailed(this, [this, index](const std::exception &error) {
            qDebug().noquote() << "Context chain loader error: " + QString::fromUtf8(error.what());
            // A failure still goes on to the next word; stopping here would leave all later cards
            // without related material.
            loadRelated(index + 1);
        });
}

void StudyCardViewModel::toggleFlip()
{
    if (!m_started || m_finished || m_cards.isEmpty())
        return;
    m_flipped = !m_flipped;
    emit flippedChanged();
}

// Signals only a real change, so the paths that end an answer may clear the flag more than once.
void StudyCardViewModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void StudyCardViewModel::answer(CardVerdict verdict)
{
    // One verdict per card: a second click while this one is written would
    // otherwise land on the card that is current by then.
    if (m_busy || m_finished || m_cards.isEmpty())
        return;
    // A copy of the card, so the id and text sent to the engine belong to the card that was
    // judged. Every verdict other than Know counts as wrong.
    const Word item = current();
    if (verdict == CardVerdict::Know)
        ++m_correct;
    else
        ++m_wrong;
    emit cardChanged();
    // Stays set through the write and the turn back, and is cleared in advance(), when the day
    // ends, or on failure.
    setBusy(true);

    StudyEngine *engine = study();
    if (!engine) {
        setBusy(false);
        return;
    }
    engine->submitFeedback(verdict, item.rawId, m_itemType, item.word)
        .then(this, [this] { afterFeedback(); })
        .onFailed(this, [this](const std::exception &error) {
            // The counts stay changed and the card stays; the learner can answer again.
            qDebug().noquote() << "Card feedback failed: " + QString::fromUtf8(error.what());
            setBusy(false);
        })
        .onCanceled(this, [this] { setBusy(false); });
}

// A card lying on its back is turned first and the next one waits for kTurnBackPauseMs. Moving on
// at once would show the next card's answer while the card is still turning.
void StudyCardViewModel::afterFeedback()
{
    if (!m_flipped) {
        advance();
        return;
    }
    m_flipped = false;
    emit flippedChanged();
    // Guarded because a delay function set from outside knows nothing of this object's lifetime
    // and may call back after it is gone. The timer is bound to this object anyway.
    const auto then = [self = QPointer(this)] {
        if (self)
            self->advance();
    };
    if (m_delay)
        m_delay(kTurnBackPauseMs, then);
    else
        QTimer::singleShot(kTurnBackPauseMs, this, then);
}

// With three cards the index goes from 0 to 1 to 2, and the next call completes the day. The busy
// flag is cleared only after the new card is announced, so the next verdict applies to the card on
// screen.
void StudyCardViewModel::advance()
{
    if (m_index < m_cards.size() - 1) {
        ++m_index;
        emit cardChanged();
        setBusy(false);
        speakCurrentWord();
        return;
    }
    complete();
}

void StudyCardViewModel::complete()
{
    const int seconds = int(m_clock.elapsed() / 1000);
    // Tells leave() that a reload is already coming, even if the screen closes before the write
    // has ended.
    m_completing = true;
    StudyEngine *engine = study();
    // Can be reached from the engine's reply, its cancellation or its destruction, in whatever
    // order these come; the check on m_finished lets only the first one act.
    const auto done = [this] {
        if (m_finished)
            return;
        m_finished = true;
        setBusy(false);
        emit cardChanged();
    };
    if (!engine) {
        done();
        return;
    }
    // Completing reloads the packs, which replaces and deletes the engine
    // before its chain ends, and that chain then never reports back. The day
    // is stored by then, so the engine going away also finishes the screen.
    connect(engine, &QObject::destroyed, this, done);
    // Connected before the call below so that a signal sent while the day is being completed is
    // not missed.
    connect(engine, &StudyEngine::dayCompleted, this, [this](bool starEarned) {
        m_starEarned = starEarned;
        emit cardChanged();
    });
    engine->completeTodaySession(m_correct, m_wrong, seconds)
        .then(this, done)
        .onFailed(this, [this](const std::exception &error) {
            qDebug().noquote() << "Completing the day failed: " + QString::fromUtf8(error.what());
            setBusy(false);
        })
        .onCanceled(this, done);
}

// Reloads only for a session broken off after some answers: two answered cards out of five cause a
// refresh, none answered or a day being completed does not. A second call does nothing.
void StudyCardViewModel::leave()
{
    if (m_left)
        return;
    m_left = true;
    // A completed day reloads everything itself; unanswered cards changed nothing.
    if (m_completing || m_correct + m_wrong == 0)
        return;
    // Queued behind the answers' writes on the one database thread, so it reads them.
    if (StudyEngine *engine = study())
        engine->refreshAllData();
}

void StudyCardViewModel::toggleFavorite()
{
    const Word item = current();
    StudyEngine *engine = study();
    // The empty id also covers an empty queue, where current() returns a default-built word.
    if (!engine || item.rawId.isEmpty())
        return;
    // The change is its own inverse, so running it again restores the old mark. It holds the id by
    // value and therefore undoes the right word even when another card is showing by then.
    const auto flip = [this, id = item.rawId] {
        if (!m_favorites.remove(id))
            m_favorites.insert(id);
        emit cardChanged();
    };
    // Shown at once; put back should the store refuse.
    m_toggledHere.insert(item.rawId);
    flip();
    engine->toggleFavorite(item.rawId, m_itemType).onFailed(this, [flip](const std::exception &error) {
        qDebug().noquote() << "Cannot change the favourite mark: " + QString::fromUtf8(error.what());
        flip();
    });
}

// A speaker set from outside replaces the speech service entirely, and then no failure is reported
// back. The service's callback is guarded because it may arrive after this object is gone.
void StudyCardViewModel::speakText(const QString &text, double rate)
{
    if (text.isEmpty())
        return;
    if (m_speaker)
        m_speaker(text, m_settings.accent, rate);
    else
        TtsService::instance().speak(text, m_settings.accent, rate, [self = QPointer(this)] {
            if (self)
                self->noteSpeechFailure();
        });
}

// Said once for the life of this object; without sound every card would otherwise repeat the
// message.
void StudyCardViewModel::noteSpeechFailure()
{
    if (m_speechFailureSaid)
        return;
    m_speechFailureSaid = true;
    emit message(tr("暂时无法播放发音，请检查电脑的声音设置"));
}

void StudyCardViewModel::speakCurrentWord()
{
    if (m_settings.autoSpeakCard && !m_cards.isEmpty())
        speakText(current().word, kWordRate);
}

// Asks the settings store for the key only when AI is on and the settings in hand hold none. With
// AI off an empty key is passed on purpose, which ends in the same hint as a missing one. The key
// only decides which signal is sent; it is not part of the request.
void StudyCardViewModel::openAiExplanation(const QString &mode)
{
    const auto openWith = [this, mode](const QString &key) {
        if (key.isEmpty())
            emit message(tr("请先在设置页中开启 AI 助手并配置 API Key"));
        else
            emit aiExplanationRequested(mode);
    };
    if (!m_settings.aiEnabled || !m_settings.apiKey.isEmpty()) {
        openWith(m_settings.aiEnabled ? m_settings.apiKey : QString());
        return;
    }
    const KeyLoader load = m_keyLoader ? m_keyLoader : [] { return AppContext::instance().settings()->loadApiKey(); };
    load().then(this, openWith);
}

// ---------------------------------------------------------------- ContextChainViewModel

ContextChainViewModel::ContextChainViewModel(QObject *parent) : QObject(parent)
{
}

// Keeps the current step; setRelated is what returns to the first one.
void ContextChainViewModel::setItem(const Word &item)
{
    m_item = item;
    emit changed();
}

void ContextChainViewModel::setChineseScript(ChineseScript script)
{
    if (m_script == script)
        return;
    m_script = script;
    emit changed();
}

// Takes the values as QML passes them. An invalid variant, or one that does not convert to the
// expected type, counts as nothing found.
void ContextChainViewModel::setRelated(const QVariant &phrase, const QVariant &sentence)
{
    setRelated(phrase.canConvert<Phrase>() && phrase.isValid() ? std::optional(phrase.value<Phrase>()) : std::nullopt,
               sentence.canConvert<Sentence>() && sentence.isValid() ? std::optional(sentence.value<Sentence>())
                                                                     : std::nullopt);
}

void ContextChainViewModel::setRelated(const std::optional<Phrase> &phrase, const std::optional<Sentence> &sentence)
{
    m_phrase = phrase;
    m_sentence = sentence;
    // The new list of steps may be shorter than the old one, so a kept index could point past its
    // end.
    m_current = 0;
    emit changed();
}

// The word is always there, so the list is never empty and index 0 is always valid. Missing parts
// leave no gap: with a sentence but no phrase, step 1 is the sentence.
QList<ItemType> ContextChainViewModel::steps() const
{
    QList<ItemType> list{ItemType::Word};
    if (m_phrase)
        list.append(ItemType::Phrase);
    if (m_sentence)
        list.append(ItemType::Sentence);
    return list;
}

QString ContextChainViewModel::wordMeaning() const
{
    return m_item.meaningIn(m_script);
}

void ContextChainViewModel::back()
{
    if (m_current == 0)
        return;
    --m_current;
    emit changed();
}

// Returns what to read aloud for the step just entered, so the index has to move before step() is
// read. On the last step nothing changes and the text is empty.
QString ContextChainViewModel::next()
{
    if (isLast())
        return QString();
    ++m_current;
    emit changed();
    return speechFor(step());
}

QString ContextChainViewModel::speechFor(ItemType step) const
{
    switch (step) {
    case ItemType::Word:
        return m_item.word;
    case ItemType::Phrase:
        return m_phrase ? m_phrase->phrase : QString();
    case ItemType::Sentence:
        return m_sentence ? m_sentence->sentenceEn : QString();
    }
    return QString();
}
