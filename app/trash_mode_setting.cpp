// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/trash_mode_setting.h"

#include "host/host.h"
#include "host/registry_keys.h"

namespace app {
namespace {

// The constructor compares with kOn alone, so a stored kOff or any other text reads as off.
constexpr std::string_view kOn = "1";
constexpr std::string_view kOff = "0";

} // namespace

TrashModeSetting::TrashModeSetting(host::Host& host)
    : host_(host)
{
    const auto stored = host_.readMachineValue(host::kProgramKey, host::kMoveToTrashValue);
    // A stored value of any type other than String is off too, whatever it holds.
    on_ = stored && stored->type == host::RegistryValue::Type::String && stored->text == kOn;
}

void TrashModeSetting::set(bool on)
{
    // on_ changes before the write, so on() gives the new choice at once.
    on_ = on;
    host_.writeMachineString(host::kProgramKey, host::kMoveToTrashValue, on ? kOn : kOff);
}

} // namespace app
