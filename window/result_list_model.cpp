// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/result_list_model.h"

#include <algorithm>

#include "window/byte_text.h"

ResultListModel::ResultListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int ResultListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shownRows_);
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= shownRows_)
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return FromBytes(path(row));
    case Qt::ToolTipRole:
        return reason(row).empty() ? FromBytes(path(row))
                                   : FromBytes(path(row)) + u'\n' + FromBytes(reason(row));
    case ReasonRole:
        return reason(row).empty() ? QVariant() : QVariant(FromBytes(reason(row)));
    case Qt::CheckStateRole:
        return isTicked(row) ? Qt::Checked : Qt::Unchecked;
    case SizeRole:
        return entries_[row].sizeKnown ? QVariant(static_cast<qulonglong>(entries_[row].bytes)) : QVariant();
    default:
        return {};
    }
}

bool ResultListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || static_cast<std::size_t>(index.row()) >= shownRows_)
        return false;
    entries_[static_cast<std::size_t>(index.row())].ticked = value.toInt() == Qt::Checked ? 1 : 0;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags ResultListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}

void ResultListModel::store(std::string_view path, const host::FoundIn& foundIn, bool ticked,
    const host::FoundSize& size, std::string_view reason)
{
    if (!reason.empty())
        reasons_.emplace(entries_.size(), reason);
    if (!size.repeat) {
        ++fileCount_;
        totalBytes_ += size.bytes;
    }
    if (directories_.empty() || !(directories_.back() == foundIn))
        directories_.push_back(foundIn);
    if (blocks_.empty() || blockSize_ - blockUsed_ < path.size()) {
        blockSize_ = std::max(kBlockSize, path.size());
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize_));
        blockUsed_ = 0;
    }
    std::copy(path.begin(), path.end(), blocks_.back().get() + blockUsed_);
    entries_.push_back(
        {static_cast<std::uint32_t>(blocks_.size() - 1), static_cast<std::uint32_t>(blockUsed_),
            static_cast<std::uint32_t>(path.size()), static_cast<std::uint32_t>(directories_.size() - 1),
            ticked ? 1u : 0u, size.known ? 1u : 0u, size.repeat ? 1u : 0u, size.bytes});
    blockUsed_ += path.size();
}

void ResultListModel::release()
{
    blocks_.clear();
    blocks_.shrink_to_fit();
    blockSize_ = 0;
    blockUsed_ = 0;
    entries_.clear();
    entries_.shrink_to_fit();
    directories_.clear();
    directories_.shrink_to_fit();
    reasons_.clear();
    shownRows_ = 0;
    fileCount_ = 0;
    totalBytes_ = 0;
    ++generation_;
    sizedFrom_ = SIZE_MAX;
    sizedTo_ = 0;
}

void ResultListModel::append(
    std::string_view path, const host::FoundIn& foundIn, const host::FoundSize& size, std::string_view reason)
{
    store(path, foundIn, false, size, reason);
}

std::string_view ResultListModel::reason(std::size_t row) const
{
    const auto found = reasons_.find(row);
    return found == reasons_.end() ? std::string_view() : std::string_view(found->second);
}

std::uint64_t ResultListModel::appendSizeLater(
    std::string_view path, const host::FoundIn& foundIn, bool repeat)
{
    store(path, foundIn, false, {0, false, repeat}, {});
    return (std::uint64_t{generation_} << 32) | (entries_.size() - 1);
}

void ResultListModel::setLateSize(std::uint64_t ticket, std::optional<std::uint64_t> bytes)
{
    const auto row = static_cast<std::size_t>(ticket & 0xFFFFFFFFu);
    if (ticket >> 32 != generation_ || row >= entries_.size() || !bytes)
        return;
    Stored& entry = entries_[row];
    entry.bytes = *bytes;
    entry.sizeKnown = 1;
    if (!entry.repeat)
        totalBytes_ += *bytes;
    if (row < shownRows_) {
        sizedFrom_ = std::min(sizedFrom_, row);
        sizedTo_ = std::max(sizedTo_, row);
    }
}

void ResultListModel::flush()
{
    if (sizedFrom_ <= sizedTo_) {
        emit dataChanged(index(static_cast<int>(sizedFrom_)), index(static_cast<int>(sizedTo_)), {SizeRole});
        sizedFrom_ = SIZE_MAX;
        sizedTo_ = 0;
    }
    if (shownRows_ == entries_.size())
        return;
    beginInsertRows(QModelIndex(), static_cast<int>(shownRows_), static_cast<int>(entries_.size() - 1));
    shownRows_ = entries_.size();
    endInsertRows();
}

void ResultListModel::clear()
{
    beginResetModel();
    release();
    endResetModel();
}

void ResultListModel::reset(const std::vector<Entry>& entries)
{
    beginResetModel();
    release();
    for (const auto& entry : entries)
        store(entry.path, entry.foundIn, entry.ticked, entry.size, entry.reason);
    shownRows_ = entries_.size();
    endResetModel();
}

void ResultListModel::setTicked(std::size_t row, bool ticked)
{
    entries_[row].ticked = ticked ? 1 : 0;
    if (row < shownRows_) {
        const QModelIndex at = index(static_cast<int>(row));
        emit dataChanged(at, at, {Qt::CheckStateRole});
    }
}

void ResultListModel::setAllTicked(bool ticked)
{
    for (auto& entry : entries_)
        entry.ticked = ticked ? 1 : 0;
    ticksChanged();
}

void ResultListModel::invertTicks(const std::vector<std::size_t>& rows)
{
    if (rows.empty()) {
        for (auto& entry : entries_)
            entry.ticked ^= 1u;
    } else {
        for (const std::size_t row : rows)
            entries_[row].ticked ^= 1u;
    }
    ticksChanged();
}

// One signal for a change that may touch every row.
void ResultListModel::ticksChanged()
{
    if (shownRows_ > 0)
        emit dataChanged(index(0), index(static_cast<int>(shownRows_ - 1)), {Qt::CheckStateRole});
}

std::vector<ResultListModel::Entry> ResultListModel::snapshot() const
{
    std::vector<Entry> out;
    out.reserve(entries_.size());
    for (std::size_t row = 0; row < entries_.size(); ++row)
        out.push_back(
            {std::string(path(row)), foundIn(row), isTicked(row), size(row), std::string(reason(row))});
    return out;
}
