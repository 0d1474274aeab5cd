/*
 * Loads a pack's mistakes in pages: queries run through the executor, and their results are
 * applied to m_rows in this object's thread. reload() reads the loaded stretch again and apply()
 * merges it as small row changes, while fetchMore() appends what follows the last row. Each read
 * remembers m_generation from its start, and a result that no longer matches is dropped. m_total
 * against the loaded rows decides whether there is more to fetch.
 */
#include "views/mistake_book_model.h"

#include "core/database/database_executor.h"
#include "core/log.h"

MistakeBookModel::MistakeBookModel(QObject *parent) : QAbstractListModel(parent), m_read(QtFuture::makeReadyFuture())
{
}

DatabaseExecutor &MistakeBookModel::executor() const
{
    return m_executor ? *m_executor : DatabaseExecutor::instance();
}

// Empties the list without starting a read. With the total at 0 canFetchMore() answers false, so
// rows appear only after a reload().
void MistakeBookModel::setPack(const QString &packId)
{
    if (packId == m_packId)
        return;
    // Reads under way for the old pack are now outdated. They leave m_fetching alone when they
    // land, so it is cleared here.
    ++m_generation;
    m_fetching = false;
    beginResetModel();
    m_packId = packId;
    m_rows.clear();
    endResetModel();
    setTotal(0);
    emit changed();
}

void MistakeBookModel::setScript(ChineseScript script)
{
    if (script == m_script)
        return;
    m_script = script;
    retranslate();
}

void MistakeBookModel::retranslate()
{
    // Only these two roles depend on the script or the composed text. An empty list has no valid
    // index to report.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {MeaningRole, DetailRole});
}

void MistakeBookModel::setTotal(int total)
{
    if (total == m_total)
        return;
    m_total = total;
    emit totalCountChanged();
}

QFuture<void> MistakeBookModel::reload()
{
    const quint64 generation = ++m_generation;
    m_fetching = false; // a page on its way belongs to the old list
    const QString pack = m_packId;
    // Without a pack there is nothing to read; the ready future keeps pendingRead() from handing
    // out an older read.
    if (pack.isEmpty()) {
        m_read = QtFuture::makeReadyFuture();
        return m_read;
    }
    // With 120 rows loaded 120 are read again, with 10 a full page of 50.
    const int wanted = qMax(kPageSize, int(m_rows.size()));
    m_read = executor()
                 .run([pack, wanted](DatabaseHelper &db) {
                     return db.transaction([&] {
                         // The count and the rows from one snapshot of the file.
                         return Snapshot{db.countActiveMistakes(pack), db.getActiveMistakes(pack, wanted)};
                     });
                 })
                 .then(this,
                       [this, generation](const Snapshot &snapshot) {
                           if (generation == m_generation)
                               apply(snapshot);
                       })
                 .onFailed(this, [](const std::exception &error) {
                     // After a failure the rows and total already shown stay, and the returned
                     // future still finishes normally because the error is handled here.
                     qCWarning(lcDb) << "Cannot read the mistakes book:" << error.what();
                 });
    return m_read;
}

// Only the changed stretch between the rows both lists share at their start
// and at their end is replaced, so the list keeps its place.
void MistakeBookModel::apply(const Snapshot &snapshot)
{
    const QList<Mistake> &fresh = snapshot.rows;
    const int oldSize = int(m_rows.size());
    const int newSize = int(fresh.size());
    int head = 0;
    while (head < oldSize && head < newSize && m_rows.at(head) == fresh.at(head))
        ++head;
    // The bounds leave out the head, so no row is counted twice. From A B C D to A C D the head is
    // 1 and the tail 2: row 1 is removed and nothing inserted.
    int tail = 0;
    while (tail < oldSize - head && tail < newSize - head
           && m_rows.at(oldSize - 1 - tail) == fresh.at(newSize - 1 - tail))
        ++tail;
    // The size check catches pure insertions: from A B to N A B the tail is 2, which equals the
    // old size although a row is new.
    const bool rowsMoved = head + tail != oldSize || oldSize != newSize;
    if (head + tail < oldSize) {
        beginRemoveRows({}, head, oldSize - tail - 1);
        m_rows.remove(head, oldSize - tail - head);
        endRemoveRows();
    }
    if (head + tail < newSize) {
        beginInsertRows({}, head, newSize - tail - 1);
        // Blank rows make the room in one step and are filled before endInsertRows(), when views
        // may read them.
        m_rows.insert(head, newSize - tail - head, Mistake());
        for (int i = head; i < newSize - tail; ++i)
            m_rows[i] = fresh.at(i);
        endInsertRows();
    }
    // Compared first, because setTotal() overwrites the old count.
    const bool countMoved = snapshot.total != m_total;
    setTotal(snapshot.total);
    if (rowsMoved || countMoved)
        emit changed();
}

int MistakeBookModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MistakeBookModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Mistake &mistake = m_rows.at(index.row());
    switch (role) {
    case TitleRole:
        return mistake.wordText();
    case MeaningRole:
        return mistake.meaningIn(m_script);
    case DetailRole:
        return m_detail ? m_detail(mistake) : QString();
    case ItemIdRole:
        return mistake.itemId;
    case MistakeTypeRole:
        return mistake.mistakeType;
    default:
        return {};
    }
}

QHash<int, QByteArray> MistakeBookModel::roleNames() const
{
    return {{TitleRole, "title"},
            {MeaningRole, "meaning"},
            {DetailRole, "detail"},
            {ItemIdRole, "itemId"},
            {MistakeTypeRole, "mistakeType"}};
}

bool MistakeBookModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_packId.isEmpty() && !m_fetching && m_rows.size() < m_total;
}

void MistakeBookModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // Set before the read starts, so a view that asks again while scrolling does not request the
    // same page twice.
    m_fetching = true;
    const quint64 generation = m_generation;
    const QString pack = m_packId;
    // The page continues after the last loaded row, named by its time and id rather than by a row
    // offset; with no rows loaded the cursor stays empty.
    std::optional<DatabaseHelper::MistakeCursor> after;
    if (!m_rows.isEmpty())
        after = DatabaseHelper::MistakeCursor{m_rows.last().lastMistakeAt, m_rows.last().id.value_or(0)};
    m_read = executor()
                 .run([pack, after](DatabaseHelper &db) { return db.getActiveMistakes(pack, kPageSize, after); })
                 .then(this,
                       [this, generation](const QList<Mistake> &page) {
                           if (generation != m_generation)
                               return; // reloaded meanwhile: that read brings its own rows
                           m_fetching = false;
                           // Lowering the total to the loaded count makes canFetchMore() false;
                           // otherwise the view could ask for the same empty page again and again.
                           if (page.isEmpty()) {
                               // Fewer rows than counted (resolved elsewhere): the list is complete.
                               setTotal(int(m_rows.size()));
                               emit changed();
                               return;
                           }
                           const int first = int(m_rows.size());
                           beginInsertRows({}, first, first + int(page.size()) - 1);
                           m_rows.append(page);
                           endInsertRows();
                       })
                 .onFailed(this, [this, generation](const std::exception &error) {
                     // After a reload the flag may already belong to a newer page, so an outdated
                     // failure must not clear it.
                     if (generation == m_generation)
                         m_fetching = false;
                     qCWarning(lcDb) << "Cannot read a page of the mistakes book:" << error.what();
                 });
}
