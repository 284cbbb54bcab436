// SPDX-License-Identifier: GPL-3.0-or-later
// The status line's next text, kept until the window is next brought up to date, so a
// long loop sets it as often as it likes and the window draws it once.
#pragma once

#include <string>
#include <string_view>

#include "app/window_view.h"

namespace app {

class PendingStatus
{
public:
    void set(std::string_view text)
    {
        text_.assign(text);
        changed_ = true;
    }
    // Shows the text when it changed since it was last shown.
    void showOn(WindowView& view)
    {
        if (!changed_)
            return;
        view.showStatus(text_);
        changed_ = false;
    }

private:
    std::string text_;
    bool changed_ = false;
};

} // namespace app
