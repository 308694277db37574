/*
 * Writes a trace event whose single field, "call", carries the given name.
 */
#include "KORVO/KORVO_Periphery.h"

#include "engine/base/Trace.h"

void KORVO_Periphery::record(std::string_view call) {
    engine::Trace::recordEvent("periphery", {{"call", call}});
}
