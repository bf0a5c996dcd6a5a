/*
 * Creates the banner manager on the first Instance() call and returns that same component on later
 * ones, for as long as its handle still resolves. The hooks and the instance handles are static,
 * so they are shared program-wide.
 */
#include "ads/banner_manager.h"

#include "platform/core/engine.h"

namespace th {

TH_OPERATIONS(BannerManager, {"Show_Banner", &BannerManager::Show_Banner},
              {"Hide_Banner", &BannerManager::Hide_Banner},
              {"TurnCustomBannerOff", &BannerManager::TurnCustomBannerOff},
              {"TurnCustomBannerOn", &BannerManager::TurnCustomBannerOn})

HookEvent BannerManager::On_Hide_Custom_Banner;
HookEvent BannerManager::On_Show_Custom_Banner;
Handle<BannerManager> BannerManager::instance_;
ObjectHandle BannerManager::instance_object_;

BannerManager& BannerManager::Instance() {
    // An empty handle leads to a new object being made here.
    if (BannerManager* b = instance_.get()) return *b;
    Engine& e = Engine::current();
    SceneObject& o = e.create_object("Banner Manager");
    e.keep_across_loads(o);
    BannerManager& b = o.add<BannerManager>();
    instance_ = &b;
    instance_object_ = &o;
    return b;
}

} // namespace th
