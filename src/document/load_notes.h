#pragma once
// What a load's budget noted, as the arguments of the message that follows the load.
#include "commands/message_request.h"
#include "sources/load_budget.h"

namespace glyph {

msg::PicturesLeftOut LeftOutOf(const LoadBudget& budget);

}  // namespace glyph
