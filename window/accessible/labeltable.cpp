/*
 * Tells a grid of labels to Qt's accessibility as a table with cells and headers. TellAsTable
 * builds one shared Grid and enters the container and each label in the Registered hash with its
 * Place. Factory looks objects up there and makes a TableAccessible or a CellAccessible, both of
 * which read that Grid. They reach one another through Query each time, so no pointer to an
 * interface is kept here. An entry goes when its object is destroyed.
 */
#include "labeltable.h"

#include <QAccessibleWidget>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPointer>

#include <memory>

namespace {

// Held by pointers that clear themselves: the labels go before their container does.
struct Grid
{
    QPointer<QWidget> container;
    QList<QPointer<QLabel>> columnHeaders;
    QList<QPointer<QLabel>> rowHeaders;
    QList<QPointer<QLabel>> cells;
    // Counted from the headers, not from the cells: rows × columns must equal the number of cells,
    // since cellAt and a cell's own row and column are reckoned from it.
    int rows = 0;
    int columns = 0;
};

QList<QPointer<QLabel>> Guarded(const QList<QLabel *> &labels)
{
    return { labels.cbegin(), labels.cend() };
}

enum class Kind { Table, Cell, ColumnHeader, RowHeader };

struct Place
{
    std::shared_ptr<const Grid> grid;
    Kind kind = Kind::Cell;
    int index = 0; // in its list: the cells row by row, or the headers
};

// Keyed by address and shared by all tables. An entry must go with its object, or a new object at
// the same address would be told as the old one.
QHash<const QObject *, Place> &Registered()
{
    static QHash<const QObject *, Place> registered;
    return registered;
}

QAccessibleInterface *Query(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString Name(QObject *object)
{
    QAccessibleInterface *told = Query(object);
    return told ? told->text(QAccessible::Name) : QString();
}

// Children in this order: the cells row by row, so that a cell's index in the table is
// row × columns + column, as AT-SPI reckons it; then the column headers and the row headers.
class TableAccessible final : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    TableAccessible(QWidget *container, std::shared_ptr<const Grid> grid)
        : QAccessibleWidget(container, QAccessible::Table), m_grid(std::move(grid))
    { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (auto *box = qobject_cast<QGroupBox *>(widget()))
                return box->title();
        }
        return QAccessibleWidget::text(t);
    }
    int childCount() const override
    {
        const Grid &l = *m_grid;
        return int(l.cells.size() + l.columnHeaders.size() + l.rowHeaders.size());
    }
    // The index is taken down list by list. With 5 rows and 5 columns, child 27 is past the 25
    // cells and so column header 2; child 32 leaves 7, then 2, and is row header 2.
    QAccessibleInterface *child(int index) const override
    {
        const Grid &l = *m_grid;
        if (index < 0)
            return nullptr;
        if (index < l.cells.size())
            return Query(l.cells[index]);
        index -= int(l.cells.size());
        if (index < l.columnHeaders.size())
            return Query(l.columnHeaders[index]);
        index -= int(l.columnHeaders.size());
        if (index < l.rowHeaders.size())
            return Query(l.rowHeaders[index]);
        return nullptr;
    }
    // The inverse of child, whose order it must keep: row header 2 of a 5 × 5 grid gives 25 + 5 +
    // 2 = 32. A label of another table has another Grid and gives -1.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto found = child ? Registered().constFind(child->object()) : Registered().cend();
        if (found == Registered().cend() || found->grid != m_grid)
            return -1;
        const Grid &l = *m_grid;
        switch (found->kind) {
        case Kind::Cell:
            return found->index;
        case Kind::ColumnHeader:
            return int(l.cells.size()) + found->index;
        case Kind::RowHeader:
            return int(l.cells.size() + l.columnHeaders.size()) + found->index;
        case Kind::Table:
            break;
        }
        return -1;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    // Row 1, column 2 of 5 columns is cell 1 × 5 + 2 = 7. Row and column are checked apart, as
    // column 6 of row 0 would otherwise land on a cell of row 1.
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        if (row < 0 || row >= m_grid->rows || column < 0 || column >= m_grid->columns)
            return nullptr;
        return Query(m_grid->cells[row * m_grid->columns + column]);
    }
    // Nothing here can be selected: the queries come back empty and the calls to select are
    // refused with false.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    // Goes through the header's own interface, so the table and the header give the same words,
    // "колона" or "ред" included.
    QString columnDescription(int column) const override
    {
        const QList<QPointer<QLabel>> &headers = m_grid->columnHeaders;
        return column >= 0 && column < headers.size() ? Name(headers[column]) : QString();
    }
    QString rowDescription(int row) const override
    {
        const QList<QPointer<QLabel>> &headers = m_grid->rowHeaders;
        return row >= 0 && row < headers.size() ? Name(headers[row]) : QString();
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return m_grid->columns; }
    int rowCount() const override { return m_grid->rows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The Grid is const and its lists are fixed once TellAsTable has built it, so there is no
    // change to follow.
    void modelChange(QAccessibleTableModelChangeEvent *) override { }

private:
    std::shared_ptr<const Grid> m_grid;
};

// A cell, or a header. The name is the label's text, as for any label; a header's name says
// which row or column it heads, so that a screen reader that speaks the headers with a cell
// says where the cell is.
class CellAccessible final : public QAccessibleWidget, public QAccessibleTableCellInterface
{
public:
    // The base class is set up before the member, so the kind is read before place is moved from.
    CellAccessible(QLabel *label, Place place)
        : QAccessibleWidget(label, RoleOf(place.kind)), m_place(std::move(place))
    { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString shown = static_cast<QLabel *>(widget())->text();
            switch (m_place.kind) {
            case Kind::ColumnHeader:
                return QStringLiteral("колона %1").arg(shown);
            case Kind::RowHeader:
                return QStringLiteral("ред %1").arg(shown);
            case Kind::Cell:
            case Kind::Table:
                break;
            }
            return shown;
        }
        return QAccessibleWidget::text(t);
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Only true cells offer a row and a column. A header's index counts within its own list,
        // so row header 3 of a 5-column grid would be told as row 0, column 3.
        if (type == QAccessible::TableCellInterface && m_place.kind == Kind::Cell)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        const QList<QPointer<QLabel>> &headers = m_place.grid->columnHeaders;
        const int column = columnIndex();
        return column < headers.size() ? QList { Query(headers[column]) }
                                       : QList<QAccessibleInterface *>();
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override
    {
        const QList<QPointer<QLabel>> &headers = m_place.grid->rowHeaders;
        const int row = rowIndex();
        return row < headers.size() ? QList { Query(headers[row]) }
                                    : QList<QAccessibleInterface *>();
    }
    // The reverse of cellAt: index 7 with 5 columns is column 2 and row 1. As long as rows ×
    // columns matches the cells, a grid with a cell has a column to divide by.
    int columnIndex() const override { return m_place.index % m_place.grid->columns; }
    int rowIndex() const override { return m_place.index / m_place.grid->columns; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return Query(m_place.grid->container); }

private:
    static QAccessible::Role RoleOf(Kind kind)
    {
        switch (kind) {
        case Kind::ColumnHeader:
            return QAccessible::ColumnHeader;
        case Kind::RowHeader:
            return QAccessible::RowHeader;
        case Kind::Cell:
        case Kind::Table:
            break;
        }
        return QAccessible::Cell;
    }

    Place m_place;
};

// The class name Qt asks with is ignored: what counts is whether this very object was registered.
// Null for any other leaves it to the other factories and to Qt's own.
QAccessibleInterface *Factory(const QString &, QObject *object)
{
    const auto found = Registered().constFind(object);
    if (found == Registered().cend())
        return nullptr;
    // A widget being destroyed is asked for as a plain QWidget: it is no label any more.
    if (found->kind == Kind::Table)
        return new TableAccessible(static_cast<QWidget *>(object), found->grid);
    auto *label = qobject_cast<QLabel *>(object);
    return label ? new CellAccessible(label, *found) : nullptr;
}

void Register(QObject *object, Place place)
{
    // Entered before the query below, which may call Factory and must then find the entry.
    Registered().insert(object, std::move(place));
    QObject::connect(object, &QObject::destroyed, [object] { Registered().remove(object); });
    // Told as a plain widget before now (a screen reader was listening as it was made): told
    // afresh from here on.
    QAccessibleInterface *told = Query(object);
    // An interface of these two classes is kept. Any other was made before the entry and came from
    // Qt's cache; once it is deleted there, the next query reaches Factory.
    if (told && !dynamic_cast<TableAccessible *>(told) && !dynamic_cast<CellAccessible *>(told))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(told));
}

} // namespace

void TellAsTable(const LabelTable &table)
{
    // Set up once, so that many tables share one factory; it has to be in place before the first
    // Register makes its query.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    Q_UNUSED(installed);
    // Held by the entries and by the interfaces made from them, so the Grid lives until the last
    // of these goes. The labels themselves are not owned.
    auto grid = std::make_shared<Grid>(Grid {
            table.container, Guarded(table.columnHeaders), Guarded(table.rowHeaders),
            Guarded(table.cells), int(table.rowHeaders.size()), int(table.columnHeaders.size()) });
    Q_ASSERT(grid->rows * grid->columns == table.cells.size());
    Register(table.container, { grid, Kind::Table, 0 });
    for (int i = 0; i < table.cells.size(); ++i)
        Register(table.cells[i], { grid, Kind::Cell, i });
    for (int i = 0; i < table.columnHeaders.size(); ++i)
        Register(table.columnHeaders[i], { grid, Kind::ColumnHeader, i });
    for (int i = 0; i < table.rowHeaders.size(); ++i)
        Register(table.rowHeaders[i], { grid, Kind::RowHeader, i });
}
