/*
 * Collects a pack's weekly figures on the database thread, asks the AI service for a report on
 * them, and turns both into display text and a PDF. load() starts the chain: the store's figures
 * arrive first and are announced with figuresChanged, then the API key is read if needed, then
 * requestReport() sends them off. Success ends in setReport(Done) and failure in fail(); both
 * clear m_busy, which until then turns away further calls to load(). Speaking and saving need the
 * Done state. The PDF is written on a worker thread from a copied PdfContent, so that thread
 * touches no members.
 */
#include "views/parent_report_view.h"

#include "core/ai_service/ai_service.h"
#include "core/ai_service/safe_markdown.h"
#include "core/database/database_executor.h"
#include "core/i18n/chinese_converter.h"
#include "core/log.h"
#include "core/theme/app_theme.h"
#include "core/tts_service/tts_service.h"
#include "state/app_context.h"
#include "views/stats_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

// Ties a category id, as found in CategoryMastery, to its label. The label is the untranslated
// source text, since QT_TRANSLATE_NOOP only marks it for extraction; label() looks up the
// translation at each call, so a language change takes effect. The context name in the macro must
// stay the same as the one in label(), or the lookup finds nothing.
struct Category
{
    const char *code;
    const char *label;
};

// The labels the report uses for the basic word list's categories.
constexpr Category kCategories[] = {
    {"op", QT_TRANSLATE_NOOP("ParentReportViewModel", "动作/操作 (Operations)")},
    {"gt", QT_TRANSLATE_NOOP("ParentReportViewModel", "通用事物 (General Things)")},
    {"pt", QT_TRANSLATE_NOOP("ParentReportViewModel", "图示事物 (Picturable)")},
    {"qg", QT_TRANSLATE_NOOP("ParentReportViewModel", "性质/描述 (Qualities)")},
    {"qo", QT_TRANSLATE_NOOP("ParentReportViewModel", "反义对 (Opposites)")},
};

const char kNoWeakCategory[] = QT_TRANSLATE_NOOP("ParentReportViewModel", "暂无薄弱项");

// With `translated` false the simplified source text comes back unchanged, which is what the AI
// prompt uses.
QString label(const char *source, bool translated)
{
    return translated ? QCoreApplication::translate("ParentReportViewModel", source) : QString::fromUtf8(source);
}

// pdfContent() reads the `title` and `value` keys back out of this map, so renaming them here
// empties the figure lines of the PDF.
QVariantMap figure(const QString &title, const QString &value, QRgb colour)
{
    return {{QStringLiteral("title"), title},
            {QStringLiteral("value"), value},
            {QStringLiteral("color"), QColor::fromRgba(colour)}};
}

// The store's figures and the day they end on, read together on the database thread.
struct Week
{
    // load() fills this struct by position, so the order of the two fields matters.
    WeeklyStats stats;
    QDate today;
};

} // namespace

// The default speech functions look up the TTS service when called, not when the view model is
// built, and setSpeech() can replace them before that.
ParentReportViewModel::ParentReportViewModel(QObject *parent)
    : QObject(parent),
      m_speak([](const QString &text) { TtsService::instance().speakChinese(text); }),
      m_stop([] { TtsService::instance().stop(); })
{
    // Shown until the first figures arrive.
    m_week.commonMistakes = QStringLiteral("无");
}

// Leaving the screen ends the reading aloud.
ParentReportViewModel::~ParentReportViewModel()
{
    m_stop();
}

void ParentReportViewModel::setSettings(const AppSettings &settings)
{
    // Compared before the assignment below, which overwrites the old script. The signals come
    // after it because the getters they trigger read m_settings.
    const bool scriptChanged = settings.chineseScript != m_settings.chineseScript;
    m_settings = settings;
    emit inputsChanged();
    if (scriptChanged) {
        emit figuresChanged(); // the texts are read again in the new script
        updateDisplayReport();
        emit reportChanged();
    }
}

// Starts no new gathering: the figures stay those of the earlier pack until the next load().
void ParentReportViewModel::setPackState(const PackState &state)
{
    m_pack = state;
    emit inputsChanged();
}

void ParentReportViewModel::setStudyState(const StudyState &state)
{
    // The weak categories on screen do not follow this, as they come from the copy load() took.
    m_study = state;
    emit inputsChanged();
}

// Both functions are called without a check for empty, the stop function even from the destructor,
// so each must hold something callable.
void ParentReportViewModel::setSpeech(Speak speak, Stop stop)
{
    m_speak = std::move(speak);
    m_stop = std::move(stop);
}

DatabaseExecutor &ParentReportViewModel::executor() const
{
    return m_executor ? *m_executor : DatabaseExecutor::instance();
}

QString ParentReportViewModel::weakCategories(const QList<CategoryMastery> &mastery, bool forParent)
{
    // Matches "st" and ids such as "u3", but not "u" or "unit3". None of the codes in kCategories
    // has this form, so the table lookup below never replaces a unit label.
    static const QRegularExpression unitId(QStringLiteral("^(st|u\\d+)$"));
    QStringList labels;
    for (const CategoryMastery &entry : mastery) {
        // Written as a negated "less than" so that a mastery that is not a number is skipped too.
        // The mark itself is not weak: 0.59 is listed, 0.6 is not.
        if (!(entry.mastery < kWeakBelow))
            continue;
        QString shown = forParent && unitId.match(entry.categoryId).hasMatch()
                            ? StatsViewModel::unitLabel(entry.categoryId)
                            : entry.categoryId;
        for (const Category &c : kCategories) {
            if (entry.categoryId == QLatin1String(c.code)) {
                shown = label(c.label, forParent);
                break;
            }
        }
        labels.append(shown);
    }
    return labels.isEmpty() ? label(kNoWeakCategory, forParent) : labels.join(QStringLiteral("、"));
}

// Expects a percentage, not a share like the mastery values: 87.4 gives "87%", while 0.874 would
// give "1%".
QString ParentReportViewModel::percentText(double percent)
{
    // std::round takes halves away from zero; a non-number reads as nothing.
    const qint64 whole = std::isfinite(percent) ? qint64(std::round(percent)) : 0;
    return QString::number(whole) + QLatin1Char('%');
}

QString ParentReportViewModel::periodText(const QDate &today)
{
    // The store counts back seven times 24 hours from now.
    return tr("%1 至 %2").arg(today.addDays(-7).toString(Qt::ISODate), today.toString(Qt::ISODate));
}

QVariantList ParentReportViewModel::figures() const
{
    return {
        figure(tr("学习天数"), QString::number(daysStudied()) + QLatin1Char(' ') + tr("天"), Palette::blue),
        figure(tr("新学词数"), QString::number(newWords()) + QLatin1Char(' ') + tr("个"), Palette::green),
        figure(tr("平均正确率"), percentText(accuracy()), Palette::orange),
    };
}

QString ParentReportViewModel::weakCategoriesText() const
{
    return weakCategories(m_mastery, true);
}

QString ParentReportViewModel::commonMistakesText() const
{
    // "无" comes from the store in simplified script; the words are English.
    return ChineseConverter::inScript(m_week.commonMistakes, m_settings.chineseScript);
}

QString ParentReportViewModel::pdfFileName() const
{
    // m_today is unset until the store has answered once; the system date stands in until then.
    const QDate day = m_today.isValid() ? m_today : QDate::currentDate();
    return tr("澜朵英语周报") + QLatin1Char('-') + day.toString(Qt::ISODate) + QStringLiteral(".pdf");
}

QUrl ParentReportViewModel::pdfFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder may be unknown or not exist yet, and a save dialog needs a real folder
    // to open in.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QUrl::fromLocalFile(folder);
}

QUrl ParentReportViewModel::suggestedPdfFile() const
{
    return QUrl::fromLocalFile(QDir(pdfFolder().toLocalFile()).filePath(pdfFileName()));
}

void ParentReportViewModel::load()
{
    if (m_busy)
        return;
    // Stays set through the database read, the key read and the AI request. Each way out must
    // clear it, or a retry would do nothing.
    m_busy = true;
    // A retry keeps the figures and shows the report as pending at once.
    if (m_status != Pending)
        setReport(Pending);

    // Pack and mastery are copied now, so a state change during the read cannot mix one pack's
    // figures with another's categories.
    const QString packId = m_pack.packIdOrFallback();
    const QList<CategoryMastery> mastery = m_study.categoryMastery;
    executor()
        .run([packId](DatabaseHelper &db) { return Week{db.getWeeklyStats(packId), db.clock().nowLocal().date()}; })
        .then(this,
              [this, mastery](const Week &week) {
                  // Runs on this object's thread, and not at all if the object is gone by then,
                  // because `this` is the context of the continuation. The members are set before
                  // figuresChanged, as its listeners read them at once.
                  m_week = week.stats;
                  m_today = week.today;
                  m_mastery = mastery;
                  m_loading = false;
                  emit figuresChanged();

                  // The request goes out whatever the AI settings say; a key
                  // kept in the keychain is read first when the AI is on.
                  if (!m_settings.aiEnabled || !m_settings.apiKey.isEmpty()) {
                      // Taken when the AI is off or the key is already in the settings. These are
                      // the settings as they are now, not as they were when load() began.
                      requestReport(m_settings);
                      return;
                  }
                  // This inner chain is not joined to the outer one, so it needs its own failure
                  // handler; the one at the end would not see a failed key read.
                  const KeyLoader load = m_keyLoader ? m_keyLoader
                                                     : [] { return AppContext::instance().settings()->loadApiKey(); };
                  load()
                      .then(this,
                            [this](const QString &key) {
                                // The key goes into a copy, so m_settings stays without it and a
                                // retry reads it again.
                                AppSettings settings = m_settings;
                                settings.apiKey = key;
                                requestReport(settings);
                            })
                      .onFailed(this, [this] { fail(QStringLiteral("the API key could not be read")); });
              })
        .onFailed(this, [this](const std::exception &error) {
            qCWarning(lcDb) << "Cannot read the weekly figures:" << error.what();
            // Ends the loading state on failure too; the figures keep their previous values. The
            // reason is already logged above, hence the empty text passed to fail().
            m_loading = false;
            emit figuresChanged();
            fail(QString());
        });
}

void ParentReportViewModel::requestReport(const AppSettings &settings)
{
    // weakCategories() is called without `forParent`, so the prompt gets source labels and raw
    // unit ids whatever the interface language. Of the two failure handlers, the first logs the
    // message of an AiError and the second catches anything else, so m_busy is cleared either way.
    AiService::generateParentReport(m_week.commonMistakes, settings, m_week.daysStudied, m_week.newWordsCount,
                                    m_week.reviewCount, settings.userName, m_week.accuracy,
                                    weakCategories(m_mastery))
        .then(this,
              [this](const QString &answer) {
                  // Cleared before the report is announced, so that a listener of reportChanged
                  // can call load() again.
                  m_busy = false;
                  setReport(Done, answer);
              })
        .onFailed(this, [this](const AiError &error) { fail(error.message()); })
        .onFailed(this, [this] { fail(QString()); });
}

void ParentReportViewModel::fail(const QString &why)
{
    // The parent sees the general line only; the reason goes to the log.
    if (!why.isEmpty())
        qCInfo(lcAi).noquote() << "Parent report failed:" << why;
    m_busy = false;
    setReport(Failed);
}

// Leaving out `report` clears the old text, so Pending and Failed never show an earlier answer.
// The display text is rebuilt before the signal because listeners read it.
void ParentReportViewModel::setReport(ReportStatus status, const QString &report)
{
    m_status = status;
    m_report = report;
    updateDisplayReport();
    emit reportChanged();
}

// Must run after a change of either m_report or the script. The script is converted first, so that
// the inert step has the last word on the text shown.
void ParentReportViewModel::updateDisplayReport()
{
    // The AI writes simplified script; it is content, shown in the reader's script.
    m_displayReport = SafeMarkdown::inert(ChineseConverter::inScript(m_report, m_settings.chineseScript));
}

void ParentReportViewModel::speakReport()
{
    if (m_status != Done)
        return;
    // Parsing the Markdown and taking the plain text drops the marks: "**Good**" is spoken as
    // "Good".
    QTextDocument document;
    document.setMarkdown(m_displayReport);
    m_speak(document.toPlainText());
}

void ParentReportViewModel::stopSpeaking()
{
    m_stop();
}

ParentReportViewModel::PdfContent ParentReportViewModel::pdfContent() const
{
    // Translations and titles are resolved here on the caller's thread, leaving the worker with
    // finished strings.
    PdfContent content;
    content.title = tr("AI 家长报告");
    content.learnerLine = tr("学习者：%1").arg(m_settings.userName);
    content.packLine = tr("学习包：%1")
                           .arg(m_pack.hasCurrentPack() ? m_pack.currentPack->titleIn(m_settings.chineseScript)
                                                        : m_pack.packIdOrFallback());
    content.periodLine = tr("统计时段：%1").arg(periodText(m_today.isValid() ? m_today : QDate::currentDate()));
    // Reuses the cards, so the PDF and the screen agree: title "学习天数" and value "5 天" become
    // "学习天数：5 天".
    for (const QVariant &f : figures()) {
        const QVariantMap map = f.toMap();
        content.figureLines.append(map.value(QStringLiteral("title")).toString() + QStringLiteral("：")
                                   + map.value(QStringLiteral("value")).toString());
    }
    content.weakLine = tr("薄弱分类：%1").arg(weakCategoriesText());
    content.mistakesLine = tr("易错单词：%1").arg(commonMistakesText());
    content.reportHeading = tr("AI 专家分析与下周建议");
    content.reportMarkdown = m_displayReport;
    return content;
}

void ParentReportViewModel::savePdf(const QUrl &file)
{
    if (m_status != Done || m_savingPdf)
        return;
    // A URL without the file scheme is taken as text, so a bare path works as well.
    QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    if (path.isEmpty()) {
        emit pdfFailed(tr("保存失败：没有选择文件"));
        return;
    }
    // "week" becomes "week.pdf", but "week.1" already has a suffix and is kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    m_savingPdf = true;
    emit savingPdfChanged();
    // pdfContent() is evaluated here, before the worker starts; only the copies of path and
    // content cross over.
    QtConcurrent::run([path, content = pdfContent()] { return writePdf(path, content); })
        .then(this, [this, path](const QString &error) {
            // Reset before the outcome is signalled, so a listener can start another save right
            // away.
            m_savingPdf = false;
            emit savingPdfChanged();
            if (error.isEmpty()) {
                emit pdfSaved(tr("已保存到 %1").arg(QDir::toNativeSeparators(path)));
            } else {
                qCWarning(lcApp).noquote() << "Cannot write the report PDF:" << error;
                emit pdfFailed(tr("保存失败：无法写入 %1").arg(QDir::toNativeSeparators(path)));
            }
        });
}

QString ParentReportViewModel::writePdf(const QString &path, const PdfContent &content)
{
    // Written beside the target and moved over it only when complete.
    QSaveFile file(path);
    // On this or any later return without commit(), QSaveFile drops its temporary file and an
    // existing target stays as it was.
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();

    // Declared after the file so that it is destroyed first, while its device still exists.
    QPdfWriter writer(&file);
    writer.setTitle(content.title);
    writer.setCreator(QStringLiteral("Lumora"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                     QPageLayout::Millimeter));
    writer.setResolution(300);

    // Made on this thread: a text document belongs to the thread that creates it.
    QTextDocument document;
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Inter")});
    font.setPointSizeF(11);
    document.setDefaultFont(font);

    // Names, titles and words are plain text going into HTML: without this, "a < b" could be read
    // as the start of a tag.
    const auto escaped = [](const QString &text) { return text.toHtmlEscaped(); };
    // One arg() call with several values fills the places in a single pass, so a "%2" inside the
    // learner's name is left alone. Chained calls would replace it.
    QString head = QStringLiteral("<h1>%1</h1><p>%2<br/>%3<br/>%4</p><ul>")
                       .arg(escaped(content.title), escaped(content.learnerLine), escaped(content.packLine),
                            escaped(content.periodLine));
    for (const QString &line : content.figureLines)
        head += QStringLiteral("<li>%1</li>").arg(escaped(line));
    head += QStringLiteral("</ul><p>%1<br/>%2</p><h2>%3</h2>")
                .arg(escaped(content.weakLine), escaped(content.mistakesLine), escaped(content.reportHeading));
    QTextCursor cursor(&document);
    cursor.insertHtml(head);

    // setMarkdown() replaces a document's whole content, so the report is parsed in a document of
    // its own and then added as a fragment.
    QTextDocument report;
    report.setMarkdown(content.reportMarkdown);
    cursor.movePosition(QTextCursor::End);
    // Starts a new paragraph, so the report's first line does not run on from the heading.
    cursor.insertBlock();
    cursor.insertFragment(QTextDocumentFragment(&report));

    document.print(&writer);
    // By now print() has finished the PDF. commit() also returns false if an earlier write failed,
    // on a full disk for example, so this one check covers the writing as well.
    if (!file.commit())
        return file.errorString();
    return {};
}
