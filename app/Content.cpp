/*
 * Stores the content folder in the engine, where later lookups find it.
 */
#include "app/Commands.h"
#include "engine/core/Engine.h"

namespace kb::app {

void initContent(const std::filesystem::path& contentDir) { Engine::get().setContentDir(contentDir); }

}  // namespace kb::app
