#pragma once
// What a load's budget noted, as the arguments of the message that follows the load.
#include <string>

#include "commands/message_request.h"
#include "document/file_kind.h"
#include "sources/load_budget.h"

namespace glyph {

msg::PicturesLeftOut LeftOutOf(const LoadBudget& budget);

// Why the file at path, just loaded on budget, gave no picture: its reader's reason, else
// what the budget noted of it (skipped the pictures of its own that passed the limit), else
// that it holds none.
std::string NothingLoadedReason(const LoadBudget& budget, const std::string& path, FileKind kind,
                                const std::string& readerReason, int32_t skipped);

}  // namespace glyph
