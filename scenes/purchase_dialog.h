#pragma once
// The purchase service's side on the persistent ad object: `PurchaseStore` and its confirm
// dialog, a canvas of its own kept across scene loads over everything else.
#include "platform/core/engine.h"

namespace th {

/// Puts the purchase store on `ads` (once per run; a kept ad object already has it).
void add_purchase_store(Engine& e, SceneObject& ads);

} // namespace th
