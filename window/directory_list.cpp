// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/directory_list.h"

#include <QCollator>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <vector>

#include "app/directory_rows.h"
#include "locale/language.h"
#include "search/protected_folders.h"
#include "window/byte_text.h"

namespace {

// The path is kept as raw bytes, because the shown name is decoded lossily and could not give the
// path back.
constexpr int kPathRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kAncestorRole = Qt::UserRole + 2; // the open directory or one above it
// Each level moves a row 12 pixels to the right, so a row at level 3 is moved 36 pixels.
constexpr int kIndentPerLevel = 12; // pixels

// Rows in the order people read their names: by the user's locale, without regard to
// case, numbers by value; names that compare equal keep their byte order.
void SortAsRead(std::vector<app::DirectoryRow>& rows)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::sort(rows.begin(), rows.end(), [&](const app::DirectoryRow& a, const app::DirectoryRow& b) {
        const int order = collator.compare(FromBytes(a.name), FromBytes(b.name));
        // Names the collator finds equal, such as "a" and "A", fall back to byte order. This gives
        // std::sort a strict order, and the same rows always come out the same way.
        return order != 0 ? order < 0 : a.name < b.name;
    });
}

// Draws each row moved right by its level, icon and name together, as a tree view does.
class LevelDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem moved(option);
        // Only the left edge moves and the right edge stays, so an indented row's content gets
        // narrower instead of running past the view's edge.
        moved.rect.setLeft(option.rect.left() + indent(index));
        QStyledItemDelegate::paint(painter, moved, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The width grows by the same indent, so the view's scroll range covers the moved content.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(index), 0);
    }

private:
    static int indent(const QModelIndex& index) { return index.data(kLevelRole).toInt() * kIndentPerLevel; }
};

} // namespace

DirectoryList::DirectoryList(host::Host& host, QWidget* parent)
    : QListWidget(parent)
    , host_(host)
{
    setUniformItemSizes(true);
    setItemDelegate(new LevelDelegate(this));
    connect(this, &QListWidget::itemActivated, this, &DirectoryList::openRow);
}

void DirectoryList::openRow(QListWidgetItem* item)
{
    // The item is null when no row is current, for example when Enter is pressed on an empty list.
    if (item)
        openDirectory(item->data(kPathRole).toByteArray().toStdString());
}

void DirectoryList::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter both open the current row and are not passed on to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openRow(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirectoryList::openDirectory(const std::string& path)
{
    app::DirectoryRows rows = app::ReadDirectoryRows(host_, path);
    // The directory is stored as ReadDirectoryRows reports it, not as `path` was passed in.
    directory_ = rows.directory;
    clear();

    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    QListWidgetItem* open = nullptr;
    // The ancestors keep the order that ReadDirectoryRows gave them. The last one is the open
    // directory, so it is the one made bold and current. If there are no ancestors, `open` stays
    // null, nothing is bold and no row is current.
    for (const auto& ancestor : rows.ancestors) {
        open = addRow(openIcon, ancestor);
        open->setData(kAncestorRole, true);
    }
    if (open) {
        QFont bold = open->font();
        bold.setBold(true);
        open->setFont(bold);
    }
    // Only the subdirectories are sorted; the ancestor rows above them stay in their path order.
    SortAsRead(rows.children);
    for (const auto& child : rows.children)
        addRow(closedIcon, child);
    setCurrentItem(open);
    // It must run after the rows are rebuilt: clear() dropped the old marks, and markProtected
    // also sets each row's final icon.
    markProtected();
    // Emitted only once the rows, the current row and the marks are all in place.
    emit directoryOpened();
}

QListWidgetItem* DirectoryList::addRow(const QIcon& icon, const app::DirectoryRow& row)
{
    auto* item = new QListWidgetItem(icon, FromBytes(row.name), this);
    item->setData(kPathRole, QByteArray::fromStdString(row.path));
    item->setData(kLevelRole, row.level);
    return item;
}

void DirectoryList::setProtectedFolders(const search::ProtectedFolders* folders)
{
    // Only the pointer is kept: the caller owns the folders and must keep them alive while they
    // are set. Null removes every mark.
    protectedFolders_ = folders;
    markProtected();
}

// A protected folder, and every row inside one, shows a lock instead of its folder
// icon, in italics, and says why in its tooltip.
void DirectoryList::markProtected()
{
    // The theme's lock icon is used where the theme has one; otherwise the style's stop icon is
    // used.
    const QIcon lock = QIcon::fromTheme(
        QStringLiteral("changes-prevent-symbolic"), style()->standardIcon(QStyle::SP_BrowserStop));
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    // The tooltip text is looked up once and used for every protected row.
    const std::string tip = lang::Text(host_, lang::text::ReasonProtectedFolder);
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* row = item(i);
        const std::string folder = row->data(kPathRole).toByteArray().toStdString();
        const bool shielded = protectedFolders_ && protectedFolders_->protects(folder);
        // The ancestor role decides between the open and the closed folder icon, so a row that
        // loses its protection gets back the icon openDirectory gave it.
        row->setIcon(shielded ? lock : (row->data(kAncestorRole).toBool() ? openIcon : closedIcon));
        QFont font = row->font();
        font.setItalic(shielded);
        row->setFont(font);
        row->setToolTip(shielded ? FromBytes(tip) : QString());
    }
}

std::string DirectoryList::folderAt(const QPoint& point) const
{
    const QListWidgetItem* row = itemAt(point);
    // Empty text is how a caller learns that no row is at `point`.
    return row ? row->data(kPathRole).toByteArray().toStdString() : std::string();
}
