#include "window/window_search.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>

#include "search/junk_types.h"
#include "window/UVantrel.h"
#include "window/list_summary.h"
#include "window/result_list_model.h"

WindowSearch::WindowSearch(TFVantrel& window)
    : window_(window)
    , pump_([this] { showProgress(); })
{
    started_.start();
}

// The list and the status line show where the search stands when it returns.
WindowSearch::~WindowSearch()
{
    showProgress();
    const ResultListModel& list = *window_.results();
    window_.ListSummary->setText(SearchedSummary(window_.host(), list.fileCount(), list.totalBytes(),
        static_cast<double>(started_.elapsed()) / 1000.0));
}

void WindowSearch::showProgress()
{
    const ResultListModel& list = *window_.results();
    window_.results()->flush();
    window_.ListSummary->setText(SearchingSummary(window_.host(), list.fileCount(), list.totalBytes()));
    if (statusChanged_) {
        window_.StatusBar1->showMessage(
            QString::fromUtf8(status_.data(), static_cast<qsizetype>(status_.size())));
        statusChanged_ = false;
    }
}

void WindowSearch::setStatus(std::string_view text)
{
    status_.assign(text);
    statusChanged_ = true;
}

void WindowSearch::append(std::string_view path, const host::FoundIn& foundIn, const host::FoundSize& size)
{
    window_.results()->append(path, foundIn, size);
}

void WindowSearch::clear()
{
    window_.results()->clear();
}

void WindowSearch::processEvents()
{
    pump_.pump();
}

std::vector<std::string> WindowSearch::activePatterns()
{
    std::vector<bool> ticks;
    for (int row = 0; row < window_.cbFileTypeList->count(); ++row)
        ticks.push_back(window_.cbFileTypeList->item(row)->checkState() == Qt::Checked);
    return search::ActivePatterns(window_.eFileType->text().toStdString(), ticks);
}
