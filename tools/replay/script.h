#pragma once
// The replay script's grammar lives with the recorder in kit/session; the runner's names for it.

#include "kit/session/key_names.h"
#include "kit/session/script.h"

namespace replay {

using kit::session::Command;
using kit::session::KeyCodes;
using kit::session::ParseScript;
using kit::session::ScriptError;

}  // namespace replay
