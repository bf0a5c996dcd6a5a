#pragma once
// The base of a behaviour of which the game keeps exactly one: `T::Instance()` finds or makes it.
//
// Getting the instance:
//   1. the stored one, while its object still exists;
//   2. else the only T on an object active in the loaded scenes, whose object is renamed after T;
//   3. more than one: the error is logged, every one of their objects is destroyed, and then as 4;
//   4. none: a new object named after T with a T attached, kept across scene loads.
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"

#include <string>

namespace th {

template <class T> class Singleton : public Behaviour {
  public:
    /// The one T, found or created as described above (null, logged, when no engine runs).
    static T* Instance() {
        if (T* kept = _mInstance.get()) return kept;
        if (!Engine::exists()) {
            log_error("{} is wanted before the engine runs", T::static_type_name());
            return nullptr;
        }
        Engine& engine = Engine::current();
        const std::vector<T*> found = engine.find_objects_of_type<T>();
        if (found.size() == 1) {
            _mInstance = found.front();
            found.front()->object().set_name(std::string(T::static_type_name()));
            return found.front();
        }
        if (found.size() > 1) {
            log_error("You have more than one {} in the scene. You only need 1, it's a singleton!",
                      T::static_type_name());
            for (T* t : found)
                engine.destroy(t->object());
        }
        SceneObject& o = engine.create_object(std::string(T::static_type_name()));
        T& made = o.template add<T>();
        _mInstance = &made;
        engine.keep_across_loads(o);
        return &made;
    }
    /// Stores `value` as the instance when it is a T; anything else clears the reference.
    static void Instance(Component* value) { _mInstance = dynamic_cast<T*>(value); }

  protected:
    // One per type argument; reads empty once the object is destroyed.
    static inline Handle<T> _mInstance;
};

} // namespace th
