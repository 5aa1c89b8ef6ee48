#pragma once
// Weak handles to components: the platform's handle type, which the engine's objects hand out
// (`HandleOf` in component.h).

#include "platform/handle.h"

namespace engine {

using platform::Handle;
using platform::HandleAnchor;
using platform::WhileAlive;

}  // namespace engine
