// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide text table a test speaks in, put back as it was when the test
// ends, so a test that switches the language never changes the next one's texts.
#pragma once

#include "locale/language.h"

namespace testsupport {

class ScopedLanguage
{
public:
    // Speaks the table at `base` until the guard ends.
    explicit ScopedLanguage(int base = lang::kEnglishBase)
        : saved_(lang::LanguageBase)
    {
        lang::LanguageBase = base;
    }
    ~ScopedLanguage() { lang::LanguageBase = saved_; }

    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
    int saved_;
};

} // namespace testsupport
