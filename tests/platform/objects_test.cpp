// Handles, messages by name, transforms and the random generator.
#include "engine_fixture.h"

#include <glm/gtc/epsilon.hpp>

namespace th::testing {
namespace {

// A handle must read empty once its object is gone, and must stay empty when another object moves
// into the same slot.
TEST_F(EngineTest, HandleReadsEmptyAfterDestructionAndAfterItsSlotIsReused) {
    SceneObject& o = engine.create_object("doomed");
    Recorder& r = o.add<Recorder>();
    ObjectHandle ho(&o);
    Handle<Recorder> hr(&r);
    // The id is copied now because o is a dangling reference once the frame below has carried out
    // the destruction.
    const ObjectId old = o.id();
    engine.destroy(o);
    EXPECT_TRUE(ho) << "destruction waits for the end of the frame";
    backend.frame();
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hr);
    EXPECT_EQ(hr.get(), nullptr);
    // The component is hidden exactly once on its way out, and before it is destroyed, so it can
    // still rely on being alive while it handles being hidden.
    EXPECT_EQ(count("doomed:hidden"), 1);
    EXPECT_LT(at("doomed:hidden"), at("doomed:destroyed"));
    // The next object takes the freed slot under a new generation.
    SceneObject& fresh = engine.create_object("fresh");
    // The old id and the new one name the same slot, so the generation alone tells them apart.
    // Were it not changed, ho would come back to life pointing at the wrong object.
    EXPECT_EQ(fresh.id().slot, old.slot);
    EXPECT_NE(fresh.id().generation, old.generation);
    EXPECT_FALSE(ho);
    EXPECT_EQ(ObjectSlots::resolve(old), nullptr);
    EXPECT_EQ(ObjectHandle(&fresh).get(), &fresh);
}

// Only the parent is passed to destroy, yet the child goes in the same frame. The searches by tag
// and by type must forget it too, or they would hand out pointers to a dead object.
TEST_F(EngineTest, DestroyingAParentDestroysItsChildrenAndTheirLookups) {
    SceneObject& p = engine.create_object("p");
    SceneObject& c = engine.create_object("c", &p);
    c.set_tag("Flesh");
    c.add<Recorder>();
    ObjectHandle hc(&c);
    engine.destroy(p);
    backend.frame();
    EXPECT_FALSE(hc);
    EXPECT_EQ(count("c:destroyed"), 1);
    EXPECT_TRUE(engine.find_all_with_tag("Flesh").empty());
    EXPECT_TRUE(engine.find_objects_of_type<Recorder>().empty());
}

// Two components of one class sit on the same object, and both must get each message; delivery
// does not stop at the first that accepts it. The type of the argument at the call decides which
// kind of operation it fits.
TEST_F(EngineTest, MessagesRunTheNamedOperationOnEveryBehaviourWithTypedArguments) {
    SceneObject& o = engine.create_object("o");
    Recorder& a = o.add<Recorder>();
    Recorder& b = o.add<Recorder>();
    o.add<Idle>(); // has no such operation: skipped quietly
    SceneObject& other = engine.create_object("other");
    engine.send_message(o, "poke");
    engine.send_message(o, "take_int", 7);
    engine.send_message(o, "take_float", 2.5f);
    engine.send_message(o, "take_string", "start_loading");
    engine.send_message(o, "take_bool", true);
    engine.send_message(o, "take_object", &other);
    for (Recorder* r : {&a, &b}) {
        EXPECT_EQ(r->pokes, 1);
        EXPECT_EQ(r->last_int, 7);
        EXPECT_FLOAT_EQ(r->last_float, 2.5f);
        EXPECT_EQ(r->last_string, "start_loading");
        EXPECT_TRUE(r->last_bool);
        EXPECT_EQ(r->last_object, &other);
    }
}

// Matching goes by the characters of the name, not by its address or by the type it was passed in.
TEST_F(EngineTest, AMessageNameReachesTheSameOperationInEveryForm) {
    // A literal's hash is worked out by the compiler; every other form hashes at run time.
    static_assert(OpName("take_int").hash() == name_hash("take_int"));
    SceneObject& o = engine.create_object("o");
    Recorder& r = o.add<Recorder>();
    const std::string held = "take_int";
    // A separate copy, so that pointed leads to other memory than held and a match by address
    // would fail.
    std::string typed = held;
    char* pointed = typed.data();
    const std::string_view viewed = held;
    // Each form sends its own number, 1 to 5, so a message that did not arrive shows as the
    // previous number still being there.
    int n = 0;
    for (const OpName& name :
         {OpName("take_int"), OpName(held), OpName(static_cast<const char*>(pointed)),
          OpName(pointed), OpName(viewed)}) {
        engine.send_message(o, name, ++n);
        EXPECT_EQ(r.last_int, n) << n;
    }
    // Names that share the beginning, the length or nothing at all reach nothing.
    for (const char* other : {"take_in", "take_intx", "take_inu", "", "TAKE_INT"}) {
        // The near misses are one letter short, one letter long, the same length with another last
        // letter, empty, and in capitals. A false match would store 99 in place of the 5 left by
        // the loop above.
        engine.send_message(o, std::string_view(other), 99);
        EXPECT_EQ(r.last_int, n) << other;
    }
}

// The two ways of calling differ for an unknown name: send_message passes over it silently, since
// a receiver is optional, while call on a component returns false and logs it.
TEST_F(EngineTest, MessageWithNoReceiverDoesNothingAndAWrongArgumentIsLoggedOnce) {
    SceneObject& o = engine.create_object("o");
    Recorder& r = o.add<Recorder>();
    LogCapture log;
    engine.send_message(o, "no_such_operation", 3);
    EXPECT_TRUE(log.lines.empty());
    // The name matches but the type does not: the operation is not run, so last_int keeps its 0,
    // and the single line logged names the class, the object and both types.
    engine.send_message(o, "take_int", "seven");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Recorder on 'o': operation 'take_int' takes int, not string");
    EXPECT_EQ(r.last_int, 0);
    EXPECT_FALSE(r.call("missing"));
    EXPECT_TRUE(log.contains("Recorder on 'o': no operation 'missing'"));
    EXPECT_TRUE(r.call("take_int", 4));
    EXPECT_EQ(r.last_int, 4);
}

// The tables come from two separate components, so equal addresses show that the table belongs to
// the class and not to either of them.
TEST_F(EngineTest, OperationTableIsBuiltOncePerClass) {
    SceneObject& o = engine.create_object("o");
    const OperationTable& t1 = o.add<Recorder>().operations();
    const OperationTable& t2 = o.add<Recorder>().operations();
    EXPECT_EQ(&t1, &t2);
    ASSERT_NE(t1.find("take_string"), nullptr);
    EXPECT_EQ(t1.find("take_string")->kind, ArgKind::string);
    EXPECT_EQ(t1.find("take_object")->kind, ArgKind::object);
    EXPECT_EQ(t1.find("on_frame"), nullptr) << "lifecycle steps are not reachable by name";
}

// A small family of components: a base class with two kinds below it, one of which also has an
// interface outside the component tree, and a stranger.
class Shape : public Component {
    TH_COMPONENT(Shape)
};
class Round : public Shape {
    TH_COMPONENT(Round)
};
// Has no tie to Component, so a search for it has to work from the actual class of each component.
struct Pokeable {
    virtual ~Pokeable() = default;
    virtual int poke() = 0;
};
// Pokeable is the second base, so its part of the object lies at another address than the Shape
// part. A lookup has to adjust the pointer; merely reinterpreting it would call poke through the
// wrong table.
class Spiky final : public Shape, public Pokeable {
    TH_COMPONENT(Spiky)
  public:
    int poke() override { return 7; }
};
// Shares nothing with the shapes but Component, so it must not turn up in a search for them.
class Stranger final : public Component {
    TH_COMPONENT(Stranger)
};

// The stranger is added before the spiky shape, which is why the search for plain Component below
// gives the stranger: the first match in order of adding wins.
TEST_F(EngineTest, ComponentsAreFoundByTheirBaseClassesAndInterfaces) {
    SceneObject& a = engine.create_object("a");
    Stranger& stranger = a.add<Stranger>();
    Spiky& spiky = a.add<Spiky>();
    SceneObject& b = engine.create_object("b", &a);
    Round& round = b.add<Round>();
    // Each question asked twice: the second answer comes from what the first one learnt.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // The cast makes the compiler work out the right Pokeable address, against which the one
        // found at run time is compared.
        EXPECT_EQ(a.get<Pokeable>(), static_cast<Pokeable*>(&spiky));
        EXPECT_EQ(a.get<Pokeable>()->poke(), 7);
        EXPECT_EQ(a.get<Shape>(), &spiky);
        // The child b does have a Round, so get looks at the object alone and not below it. The
        // search for a Stranger on b shows the same for the parent.
        EXPECT_EQ(a.get<Round>(), nullptr);
        EXPECT_EQ(b.get<Shape>(), &round);
        EXPECT_EQ(b.get<Pokeable>(), nullptr) << "a round shape has no spikes";
        EXPECT_EQ(b.get<Stranger>(), nullptr);
        EXPECT_EQ(a.get<Component>(), &stranger);
        EXPECT_EQ(component_cast<Shape>(static_cast<Component*>(&stranger)), nullptr);
        EXPECT_EQ(component_cast<const Shape>(static_cast<const Component*>(&round)), &round);
        std::vector<Shape*> shapes;
        a.get_all_in_children<Shape>(shapes);
        // The object's own components come before those of its children. The vectors are made
        // afresh in each pass, so leftovers from the first cannot upset the count.
        EXPECT_EQ(shapes, (std::vector<Shape*>{&spiky, &round}));
        std::vector<Pokeable*> pokeables;
        a.get_all_in_children<Pokeable>(pokeables);
        EXPECT_EQ(pokeables, (std::vector<Pokeable*>{&spiky}));
    }
}

// The child's (0, 0, 1) is scaled by the parent to (0, 0, 2), turned 90 degrees about y to (2, 0,
// 0), then moved by 10 to (12, 0, 0). Another order of these steps would give another place.
TEST_F(EngineTest, WorldTransformFollowsParents) {
    SceneObject& p = engine.create_object("p");
    p.transform().set_local_position({10, 0, 0});
    p.transform().set_local_euler({0, 90, 0});
    p.transform().set_local_scale({2, 2, 2});
    SceneObject& c = engine.create_object("c", &p);
    c.transform().set_local_position({0, 0, 1});
    const glm::vec3 w = c.transform().position();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(w, glm::vec3(12, 0, 0), 1e-4f))) << w.x << " " << w.z;
    EXPECT_TRUE(glm::all(glm::epsilonEqual(c.transform().forward(), glm::vec3(1, 0, 0), 1e-5f)));
    // A world position is turned back into a local one through the parent: to stand at the origin
    // the child needs the local place (0, 0, -5), which scales to -10 and turns to cancel the
    // parent's 10.
    c.transform().set_position({0, 0, 0});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(c.transform().position(), glm::vec3(0), 1e-4f)));
    c.set_parent(nullptr); // keeps the world place
    EXPECT_TRUE(glm::all(glm::epsilonEqual(c.transform().local_position(), glm::vec3(0), 1e-4f)));
    // The child had no turn of its own, so to face the same way without its parent it must have
    // taken over the parent's 90 degrees.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(c.transform().forward(), glm::vec3(1, 0, 0), 1e-5f)));
}

// The reads between the changes are essential: each one fills the caches again, so the next change
// has to invalidate them anew. Without them a change that fails to reach c could go unnoticed.
TEST_F(EngineTest, CachedWorldValuesFollowEveryChangeAboveThem) {
    SceneObject& a = engine.create_object("a");
    SceneObject& b = engine.create_object("b", &a);
    SceneObject& c = engine.create_object("c", &b);
    c.transform().set_local_position({0, 0, 1});
    EXPECT_FLOAT_EQ(c.transform().position().z, 1.0f); // caches a, b and c
    a.transform().set_local_position({5, 0, 0});
    EXPECT_FLOAT_EQ(c.transform().position().x, 5.0f);
    // The turn of b swings c's offset of 1 from z to x, giving 5 + 1 = 6. Doubling the scale of a
    // then stretches only that offset, giving 5 + 2 = 7, and has to reach c through b.
    b.transform().set_local_euler({0, 90, 0});
    EXPECT_NEAR(c.transform().position().x, 6.0f, 1e-5f);
    a.transform().set_local_scale({2, 2, 2});
    EXPECT_NEAR(c.transform().position().x, 7.0f, 1e-5f);
    SceneObject& d = engine.create_object("d");
    d.transform().set_local_position({0, 10, 0});
    c.set_parent(&d, false); // keeps its local place (0, 0, 1)
    EXPECT_TRUE(glm::all(glm::epsilonEqual(c.transform().position(), glm::vec3(0, 10, 1), 1e-5f)));
    // After the move to a new parent, changes to d must reach c, just as those to a and b did
    // before.
    d.transform().set_position({0, 20, 0});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(c.transform().position(), glm::vec3(0, 20, 1), 1e-5f)));
}

// Rotations are compared instead of angles, because different angles can describe the same
// rotation: 350 degrees may come back as -10. The absolute value is needed since q and -q are the
// same rotation with opposite signs.
TEST(TransformMath, EulerRoundTripAndLookRotation) {
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(350, 90.5f, 0), glm::vec3(0, 270, 45)}) {
        const glm::quat q = Transform::from_euler(e);
        const glm::quat back = Transform::from_euler(Transform::to_euler(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    // The direction is not of unit length, and equal parts of x and z mean a yaw of 45 degrees.
    // The next check shows that up stays up, so no roll creeps in.
    const glm::quat look = Transform::look_rotation({1, 0, 1});
    EXPECT_NEAR(Transform::to_euler(look).y, 45.0f, 1e-3f);
    EXPECT_NEAR((look * glm::vec3(0, 1, 0)).y, 1.0f, 1e-5f);
    // Positive pitch looks down; straight up is still a valid rotation.
    EXPECT_LT((Transform::from_euler({30, 0, 0}) * glm::vec3(0, 0, 1)).y, 0.0f);
    // Looking along the up axis leaves the roll open, so only the place where forward ends up is
    // checked.
    const glm::quat up = Transform::look_rotation({0, 1, 0});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(up * glm::vec3(0, 0, 1), glm::vec3(0, 1, 0), 1e-5f)));
}

// The argument types choose the form: two ints draw a whole number below the upper bound, two
// floats a number that may equal it.
TEST(RandomDraws, SeededIntegerAndFloatForms) {
    Random::seed(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(Random::range(0, 5));
    // Seeding again with the same number restarts the sequence, so the same calls in the same
    // order must repeat the 20 draws.
    Random::seed(42);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Random::range(0, 5), first[i]);
    // Shows that the lower bound can really be drawn. Only 3, 4 and 5 are possible, so 2000 draws
    // leave ample room for it.
    bool saw_low = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6) << "the upper bound of the integer form is excluded";
        saw_low |= v == 3;
        const float f = Random::range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
    }
    EXPECT_TRUE(saw_low);
    // Ranges with nothing to choose from give back their first argument, even when the bounds are
    // reversed, so a caller need not check for them first.
    EXPECT_EQ(Random::range(4, 4), 4);
    EXPECT_EQ(Random::range(9, 2), 9);
    EXPECT_FLOAT_EQ(Random::range(2.0f, 2.0f), 2.0f);
}

} // namespace
} // namespace th::testing
