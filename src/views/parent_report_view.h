#pragma once

#include "core/database/statistics.h"
#include "state/app_settings.h"
#include "state/pack_manager.h"
#include "state/study_engine.h"

#include <QDate>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class DatabaseExecutor;

// The parent's weekly report: the last seven days of the current pack from the
// store, the categories below the weak mark, and the AI's report on them, which
// can be read aloud and saved as a PDF. Nothing here waits on the UI thread.
class ParentReportViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppSettings settings READ settings WRITE setSettings NOTIFY inputsChanged)
    Q_PROPERTY(PackState packState READ packState WRITE setPackState NOTIFY inputsChanged)
    Q_PROPERTY(StudyState studyState READ studyState WRITE setStudyState NOTIFY inputsChanged)

    // The first gathering of the figures; a retry keeps the figures on screen.
    Q_PROPERTY(bool loading READ loading NOTIFY figuresChanged)
    Q_PROPERTY(int daysStudied READ daysStudied NOTIFY figuresChanged)
    Q_PROPERTY(int newWords READ newWords NOTIFY figuresChanged)
    Q_PROPERTY(int reviewCount READ reviewCount NOTIFY figuresChanged)
    Q_PROPERTY(double accuracy READ accuracy NOTIFY figuresChanged)
    // The three cards: `title`, `value` (the shown text) and `color`.
    Q_PROPERTY(QVariantList figures READ figures NOTIFY figuresChanged)
    // As the parent reads them, in the interface's script.
    Q_PROPERTY(QString weakCategoriesText READ weakCategoriesText NOTIFY figuresChanged)
    Q_PROPERTY(QString commonMistakesText READ commonMistakesText NOTIFY figuresChanged)

    Q_PROPERTY(ReportStatus reportStatus READ reportStatus NOTIFY reportChanged)
    Q_PROPERTY(QString report READ report NOTIFY reportChanged)
    // The report as Markdown that loads nothing it names, in the interface's script.
    Q_PROPERTY(QString displayReport READ displayReport NOTIFY reportChanged)

    Q_PROPERTY(QString pdfFileName READ pdfFileName NOTIFY figuresChanged)
    // Where the save dialog opens, and the file it offers there.
    Q_PROPERTY(QUrl pdfFolder READ pdfFolder CONSTANT)
    Q_PROPERTY(QUrl suggestedPdfFile READ suggestedPdfFile NOTIFY figuresChanged)
    Q_PROPERTY(bool savingPdf READ savingPdf NOTIFY savingPdfChanged)

public:
    enum ReportStatus { Pending, Failed, Done };
    Q_ENUM(ReportStatus)

    // Below this share of mastered words a category counts as weak.
    static constexpr double kWeakBelow = 0.6;

    // Everything the PDF shows, gathered on the UI thread and written elsewhere.
    struct PdfContent
    {
        QString title;
        QString learnerLine;
        QString packLine;
        QString periodLine;
        QStringList figureLines;
        QString weakLine;
        QString mistakesLine;
        QString reportHeading;
        QString reportMarkdown; // already inert
    };

    using Speak = std::function<void(const QString &text)>;
    using Stop = std::function<void()>;
    using KeyLoader = std::function<QFuture<QString>()>;

    explicit ParentReportViewModel(QObject *parent = nullptr);
    ~ParentReportViewModel() override;

    const AppSettings &settings() const { return m_settings; }
    void setSettings(const AppSettings &settings);
    const PackState &packState() const { return m_pack; }
    void setPackState(const PackState &state);
    const StudyState &studyState() const { return m_study; }
    void setStudyState(const StudyState &state);

    bool loading() const { return m_loading; }
    int daysStudied() const { return m_week.daysStudied; }
    int newWords() const { return m_week.newWordsCount; }
    int reviewCount() const { return m_week.reviewCount; }
    double accuracy() const { return m_week.accuracy; }
    QVariantList figures() const;
    QString weakCategoriesText() const;
    QString commonMistakesText() const;

    ReportStatus reportStatus() const { return m_status; }
    const QString &report() const { return m_report; }
    const QString &displayReport() const { return m_displayReport; }

    QString pdfFileName() const;
    static QUrl pdfFolder();
    QUrl suggestedPdfFile() const;
    bool savingPdf() const { return m_savingPdf; }

    // The categories below the weak mark, by their labels, joined with "、";
    // "暂无薄弱项" when none. For the prompt a code the table does not know
    // stands for itself; for the parent the texts are in the interface's
    // script and a textbook's unit reads as on the statistics tab ("Unit 3").
    static QString weakCategories(const QList<CategoryMastery> &mastery, bool forParent = false);
    // Whole percent, a half away from zero: 87.5 → "88%".
    static QString percentText(double percent);
    // The seven days the store counts, ending on `today`.
    static QString periodText(const QDate &today);

    // Gathers the figures and asks for the report: on opening and on retry.
    // A call while one is under way does nothing.
    Q_INVOKABLE void load();
    // Reads the report aloud without its Markdown marks.
    Q_INVOKABLE void speakReport();
    Q_INVOKABLE void stopSpeaking();
    // Renders the figures and the report into the chosen file, off the UI
    // thread; pdfSaved or pdfFailed tells how it went.
    Q_INVOKABLE void savePdf(const QUrl &file);

    PdfContent pdfContent() const;
    // Writes the PDF; an empty result means success, else why it failed.
    static QString writePdf(const QString &path, const PdfContent &content);

    // Tests give their own store, speech and key.
    void setExecutor(DatabaseExecutor *executor) { m_executor = executor; }
    void setSpeech(Speak speak, Stop stop);
    void setKeyLoader(KeyLoader loader) { m_keyLoader = std::move(loader); }

signals:
    void inputsChanged();
    void figuresChanged();
    void reportChanged();
    void savingPdfChanged();
    void pdfSaved(const QString &message);
    void pdfFailed(const QString &message);

private:
    void requestReport(const AppSettings &settings);
    void setReport(ReportStatus status, const QString &report = {});
    void updateDisplayReport();
    void fail(const QString &why);
    DatabaseExecutor &executor() const;

    AppSettings m_settings;
    PackState m_pack;
    StudyState m_study;
    DatabaseExecutor *m_executor = nullptr;
    Speak m_speak;
    Stop m_stop;
    KeyLoader m_keyLoader;

    bool m_loading = true;
    bool m_busy = false;
    WeeklyStats m_week;
    QDate m_today;
    QList<CategoryMastery> m_mastery; // as it was when the figures were gathered
    ReportStatus m_status = Pending;
    QString m_report;
    QString m_displayReport;
    bool m_savingPdf = false;
};
