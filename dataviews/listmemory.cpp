/*
 * Turns a header's column order, hand-set widths and sort indicator into compact JSON and back.
 * The base class calls restore() and then afterRead() at the first showing; from then on the
 * header's signals and the release of the mouse button lead to save(). Hand-set widths live either
 * behind the view's own callbacks or in m_widths, and only in the second case does this class
 * resize columns again after the list has done so. m_pressed and m_puttingBack tell the user's
 * resizing, this class's own and the list's apart.
 */
#include "dataviews/listmemory.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace {

// Keys of the stored object. Renaming kTitles, kOrder or kWidths makes restore() refuse layouts
// stored under the old key.
const QString kTitles = QStringLiteral("kolumny");
const QString kOrder = QStringLiteral("kolejnosc");
const QString kWidths = QStringLiteral("szerokosci");
const QString kSortColumn = QStringLiteral("sortowanie");
const QString kDescending = QStringLiteral("malejaco");
constexpr int kWidestColumn = 20000;

// The columns by position, when `order` names each of `count` columns once.
std::optional<QList<int>> permutation(const QJsonValue &order, int count)
{
    // The right length, with no repeats and no number out of range, means each column occurs
    // exactly once. With three columns [2,0,1] passes, while [0,0,1] fails at its second 0.
    if (!order.isArray() || order.toArray().size() != count)
        return std::nullopt;
    QList<int> logical;
    QList<bool> seen(count, false);
    for (const QJsonValue &v : order.toArray()) {
        const int c = v.isDouble() ? v.toInt(-1) : -1;
        if (c < 0 || c >= count || seen[c] || v.toDouble() != c)
            return std::nullopt;
        seen[c] = true;
        logical << c;
    }
    return logical;
}

// Keys are column numbers as text, values whole pixels. One bad entry refuses the whole object; a
// value that is not a number reads as -1 and falls below `narrowest`, which the caller keeps at 1
// or more.
std::optional<QHash<int, int>> widthsFrom(const QJsonValue &value, int count, int narrowest)
{
    if (!value.isObject())
        return std::nullopt;
    QHash<int, int> widths;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool number = false;
        const int column = it.key().toInt(&number);
        const double width = it.value().toDouble(-1);
        // The range is tested before int(width), so the conversion only meets values that fit an
        // int.
        if (!number || column < 0 || column >= count || width < narrowest || width > kWidestColumn
            || width != int(width))
            return std::nullopt;
        widths.insert(column, int(width));
    }
    return widths;
}

} // namespace

ListMemory::ListMemory(QAbstractItemView *view, QHeaderView *header, HandWidths handWidths)
    : RememberedLayout(view, QStringLiteral("Listy")), m_view(view), m_header(header),
      m_external(std::move(handWidths))
{
    // A width set while a button is down on the titles is the user's.
    watchButton(header->viewport());
    connect(header, &QHeaderView::sectionMoved, this, &ListMemory::save);
    connect(header, &QHeaderView::sortIndicatorChanged, this, &ListMemory::save);
    // With the button down the new size is the user's and is remembered. Otherwise a remembered
    // column that ends up at another size was resized by the list, and its width is queued to
    // return. m_puttingBack keeps the resizing in putBackWidths() from queuing another round.
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (m_pressed && !m_external.get)
            m_widths.insert(column, size);
        else if (!m_pressed && !m_puttingBack && m_widths.contains(column) && m_widths.value(column) != size)
            putBackWidthsSoon();
    });
}

// Listed by logical column, so moving columns about does not change the result and a stored layout
// still matches.
QStringList ListMemory::titles() const
{
    QStringList out;
    const QAbstractItemModel *model = m_header->model();
    for (int c = 0; model && c < m_header->count(); ++c)
        out << model->headerData(c, m_header->orientation(), Qt::DisplayRole).toString();
    return out;
}

QHash<int, int> ListMemory::handWidths() const
{
    return m_external.get ? m_external.get() : m_widths;
}

// Widths kept here are applied to the header at once; otherwise the view's own setter takes them
// over.
void ListMemory::setHandWidths(const QHash<int, int> &widths)
{
    if (m_external.set) {
        m_external.set(widths);
        return;
    }
    m_widths = widths;
    putBackWidths();
}

QString ListMemory::state() const
{
    QJsonObject object;
    object.insert(kTitles, QJsonArray::fromStringList(titles()));
    QJsonArray order;
    for (int visual = 0; visual < m_header->count(); ++visual)
        order.append(m_header->logicalIndex(visual));
    object.insert(kOrder, order);
    QJsonObject widths;
    const QHash<int, int> hand = handWidths();
    // QJsonObject keeps its keys sorted, so the hash's arbitrary order cannot make equal widths
    // give different texts, which save() would take for a change.
    for (auto it = hand.cbegin(); it != hand.cend(); ++it)
        widths.insert(QString::number(it.key()), it.value());
    object.insert(kWidths, widths);
    if (m_header->isSortIndicatorShown()) {
        object.insert(kSortColumn, m_header->sortIndicatorSection());
        object.insert(kDescending, m_header->sortIndicatorOrder() == Qt::DescendingOrder);
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

bool ListMemory::restore(const QString &text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    const int count = m_header->count();
    // Everything is checked before the header is touched, so a refused text leaves the list as it
    // was.
    if (!object.value(kTitles).isArray() || object.value(kTitles).toVariant().toStringList() != titles())
        return false;
    const std::optional<QList<int>> order = permutation(object.value(kOrder), count);
    const std::optional<QHash<int, int>> widths =
        widthsFrom(object.value(kWidths), count, std::max(1, m_header->minimumSectionSize()));
    if (!order || !widths)
        return false;
    const bool sorts = m_header->isSortIndicatorShown() && object.contains(kSortColumn);
    // -1 is a header sorted by no column and is accepted; a value that is no whole number becomes
    // -2 and is refused below.
    const int sortColumn = sorts ? object.value(kSortColumn).toInt(-2) : -1;
    if (sorts && (sortColumn < -1 || sortColumn >= count || !object.value(kDescending).isBool()))
        return false;

    // Fills positions from the left; each move shifts only sections at or right of `visual`, so
    // those already placed stay put. For [2,0,1] the first step brings column 2 to the front and
    // the other two change nothing. The moves emit sectionMoved, but save() ignores it until the
    // base class has finished reading.
    for (int visual = 0; visual < count; ++visual)
        m_header->moveSection(m_header->visualIndex(order->at(visual)), visual);
    setHandWidths(*widths);
    if (sorts)
        m_header->setSortIndicator(sortColumn, object.value(kDescending).toBool() ? Qt::DescendingOrder
                                                                                   : Qt::AscendingOrder);
    return true;
}

void ListMemory::afterRead()
{
    if (m_external.get || !m_view->model())
        return;
    // The list may size its columns to their values whenever it is refilled.
    QAbstractItemModel *model = m_view->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &ListMemory::putBackWidthsSoon);
    connect(model, &QAbstractItemModel::modelReset, this, &ListMemory::putBackWidthsSoon);
    connect(model, &QAbstractItemModel::layoutChanged, this, &ListMemory::putBackWidthsSoon);
}

// Queued, so the columns are put back after the running signal's other direct slots have sized
// them. The flag folds a burst of signals into one call.
void ListMemory::putBackWidthsSoon()
{
    if (m_putBackQueued || m_widths.isEmpty())
        return;
    m_putBackQueued = true;
    QMetaObject::invokeMethod(this, &ListMemory::putBackWidths, Qt::QueuedConnection);
}

void ListMemory::putBackWidths()
{
    m_putBackQueued = false;
    m_puttingBack = true;
    for (auto it = m_widths.cbegin(); it != m_widths.cend(); ++it)
        if (it.key() < m_header->count())
            m_header->resizeSection(it.key(), it.value());
    m_puttingBack = false;
}

void ListMemory::buttonReleased()
{
    // Cleared only in this queued call, so a last resize made while the release is handled still
    // counts as the user's.
    m_pressed = false;
    save();
}
