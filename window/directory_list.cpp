#include "window/directory_list.h"

#include <QKeyEvent>
#include <QStyle>

#include <algorithm>
#include <vector>

#include "host/host.h"
#include "host/path.h"

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kIndentPerLevel = 2;

QString Shown(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The path and name of each ancestor from the root down to `path` itself.
std::vector<std::pair<std::string, std::string>> Ancestry(const std::string& path)
{
    std::vector<std::pair<std::string, std::string>> chain{{"/", "/"}};
    std::string built;
    std::size_t start = 1;
    while (start < path.size()) {
        auto slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        if (slash > start) {
            const std::string name = path.substr(start, slash - start);
            built += "/" + name;
            chain.emplace_back(built, name);
        }
        start = slash + 1;
    }
    return chain;
}

} // namespace

DirectoryList::DirectoryList(host::Host& host, QWidget* parent)
    : QListWidget(parent)
    , host_(host)
{
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemActivated, this, &DirectoryList::openRow);
}

void DirectoryList::openRow(QListWidgetItem* item)
{
    if (item)
        openDirectory(item->data(kPathRole).toByteArray().toStdString());
}

void DirectoryList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openRow(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirectoryList::openDirectory(const std::string& path)
{
    directory_ = path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
    clear();

    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const auto chain = Ancestry(directory_);
    int level = 0;
    QListWidgetItem* open = nullptr;
    for (const auto& [full, name] : chain) {
        auto* item = new QListWidgetItem(
            openIcon, QString(level * kIndentPerLevel, QLatin1Char(' ')) + Shown(name), this);
        item->setData(kPathRole, QByteArray::fromStdString(full));
        open = item;
        ++level;
    }
    if (open) {
        QFont bold = open->font();
        bold.setBold(true);
        open->setFont(bold);
    }

    // Subdirectories as the search would enter them: real, not hidden, sorted by name.
    std::vector<std::string> children;
    auto tree = host_.newDirectoryTree();
    host::DirectoryListing listing;
    if (tree->openRoot(directory_) && tree->read(listing)) {
        for (std::size_t i = 0; i < listing.size(); ++i) {
            if (listing.isDirectory(i) && !(listing.attributes(i) & host::faHidden))
                children.emplace_back(listing.name(i));
        }
    }
    std::sort(children.begin(), children.end());
    for (const auto& name : children) {
        auto* item = new QListWidgetItem(
            closedIcon, QString(level * kIndentPerLevel, QLatin1Char(' ')) + Shown(name), this);
        item->setData(kPathRole, QByteArray::fromStdString(host::Join(directory_, name)));
    }
    setCurrentItem(open);
    emit directoryOpened();
}
