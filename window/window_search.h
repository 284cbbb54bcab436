// A search run from the window: reads the mask field and the ticked junk types,
// appends to the result list with each file's size, and keeps the status line, the
// summary beside it and events going.
#pragma once

#include <QElapsedTimer>

#include <string>

#include "search/search_sink.h"
#include "window/event_pump.h"

class TFVantrel;

class WindowSearch final : public search::SearchSink, public search::PatternSource
{
public:
    explicit WindowSearch(TFVantrel& window);
    ~WindowSearch() override;
    WindowSearch(const WindowSearch&) = delete;
    WindowSearch& operator=(const WindowSearch&) = delete;

    void setStatus(std::string_view text) override;
    bool wantsSizes() const override { return true; }
    void append(std::string_view path, const host::FoundIn& foundIn, const host::FoundSize& size) override;
    void clear() override;
    void processEvents() override;
    std::vector<std::string> activePatterns() override;

private:
    void showProgress();

    TFVantrel& window_;
    std::string status_;
    bool statusChanged_ = false;
    QElapsedTimer started_;
    EventPump pump_;
};
