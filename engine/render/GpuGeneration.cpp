// The generation counter of GL contexts.
#include "engine/render/GpuGeneration.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<unsigned long long> generation{1};
}

unsigned long long GpuGeneration::Current() { return generation.load(); }
void GpuGeneration::Advance() { ++generation; }

}  // namespace engine
