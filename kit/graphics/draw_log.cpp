/*
 * Holds the single active log pointer; each recording restores the one it found, so nested
 * recordings must end in reverse order.
 */
#include "kit/graphics/draw_log.h"

namespace kit {

namespace {
DrawLog* g_log = nullptr;
}

DrawRecording::DrawRecording(DrawLog& log) : previous_(g_log) { g_log = &log; }

DrawRecording::~DrawRecording() { g_log = previous_; }

DrawLog* ActiveDrawLog() { return g_log; }

}  // namespace kit
