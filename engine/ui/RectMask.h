// Cuts every graphic below it to its own rectangle on screen, for drawing and for touches alike: a page of
// tiles sliding past a panel's edge is hidden there, and cannot take a touch meant for what lies beside it.
// Masks inside masks cut to the overlap of both.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class RectMask : public Component {
public:
    static void DescribeFields(FieldList<RectMask>&) {}
};

}  // namespace engine
