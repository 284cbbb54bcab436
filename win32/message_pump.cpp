// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/message_pump.h"

MessagePump::MessagePump(std::function<void()> beforeMessages)
    : beforeMessages_(std::move(beforeMessages))
{
}
MessagePump::~MessagePump() = default;
void MessagePump::pass()
{
}
