// SPDX-License-Identifier: GPL-3.0-or-later
// What the main block sets up on the application object before the window is made.
#pragma once

namespace host {
class Host;
}
class VantrelApplication;

// Title, version, the DeepBlue look and the icon beside the program.
void SetUpApplication(VantrelApplication& application, host::Host& host);
