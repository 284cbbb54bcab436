// A search run from the window: reads the mask field and the ticked junk types,
// appends to the result list and keeps the status line and events going.
#pragma once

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
    void append(std::string_view path, const host::FoundIn& foundIn) override;
    void clear() override;
    void processEvents() override;
    std::vector<std::string> activePatterns() override;

private:
    void showProgress();

    TFVantrel& window_;
    std::string status_;
    bool statusChanged_ = false;
    EventPump pump_;
};
