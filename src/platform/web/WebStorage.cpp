/*
 * Passes both calls straight to functions on the page's Module object, which the page must have
 * set before either is used.
 */
#include "platform/web/WebStorage.h"

#include <emscripten.h>

namespace curbside {

namespace {

// clang-format off
EM_JS(void, curbside_persist_saves, (), { Module.curbsidePersistSaves(); });
EM_JS(int, curbside_saves_pending, (), { return Module.curbsideSavesPending() ? 1 : 0; });
// clang-format on

}  // namespace

void WebStorage::Persist() { curbside_persist_saves(); }

bool WebStorage::Persisting() { return curbside_saves_pending() != 0; }

}  // namespace curbside
