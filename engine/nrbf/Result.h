// The codec's results are the engine's one Result shape; these names keep the codec's code short.
#pragma once

#include "engine/core/Result.h"

namespace engine::nrbf {

using engine::Error;
using engine::Result;

}  // namespace engine::nrbf
