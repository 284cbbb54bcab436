// SPDX-License-Identifier: GPL-3.0-or-later
// The DeepBlue look: a style sheet over the Fusion style.
#pragma once

class QApplication;

void ApplyDeepBlueStyle(QApplication& application);
