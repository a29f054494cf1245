/*
 * Checks the registry through which scripts reach C++ classes, enums and their members by name. A
 * lookup goes from the name or the object's C++ type to the class information, then to a field,
 * method or accessor entry, which converts values on their way in and out. The zoo classes are
 * registered during static initialisation, and later tests add their own. The registry is shared
 * by the whole program, so what one test registers stays there for the others.
 */
#include "runtime/Array.h"
#include "runtime/BoundMethod.h"
#include "runtime/ClassBuilder.h"
#include "runtime/EnumValue.h"
#include "runtime/NumberAccessors.h"
#include "runtime/ScriptError.h"

#include <gtest/gtest.h>

namespace class_registry_test {

using rt::Dynamic;

namespace {

class Animal : public rt::Object {
public:
    Animal() = default;
    // Tag constructor for instances made without running the real one; the members keep their
    // default initialisers.
    explicit Animal(rt::EmptyInstance) {}
    Animal(std::string name, int legs) : name(std::move(name)), legs(legs) {}
    std::string name;
    int legs = 0;
    int describeCalls = 0;
    std::string describe() {
        ++describeCalls;
        return name + "/" + std::to_string(legs);
    }
};

// Inherits Animal's tag constructor and its name-and-legs constructor, which lets Dog be
// registered with the same constructor parameters.
class Dog : public Animal {
public:
    using Animal::Animal;
    double speed = 0;
    std::shared_ptr<Dog> friendDog;
    Dynamic tag;
    int add(int a, int b) { return a + b; }
    static int created;
    static int twice(int x) { return x * 2; }
    // LEGS and TAIL are alike in C++; they differ only in how they are registered below.
    static const int LEGS;
    static const int TAIL;
};
int Dog::created = 0;
const int Dog::LEGS = 4;
const int Dog::TAIL = 1;

// Chained with && so that the base is registered before the class that names it, and so that one
// failure makes the whole flag false. The first test asserts the flag.
const bool registered = rt::ClassBuilder<Animal>("test.zoo.Animal")
                            .constructor<std::string, int>()
                            .field<&Animal::name>("name")
                            .field<&Animal::legs>("legs")
                            .method<&Animal::describe>("describe")
                            .done() &&
                        rt::ClassBuilder<Dog>("test.zoo.Dog", "test.zoo.Animal")
                            .implements("test.zoo.Pet")
                            .constructor<std::string, int>()
                            .field<&Dog::speed>("speed")
                            .field<&Dog::friendDog>("friendDog")
                            .field<&Dog::tag>("tag")
                            .method<&Dog::add>("add")
                            .staticMethod<&Dog::twice>("twice")
                            .staticField<&Dog::created>("created")
                            .staticConstant<&Dog::LEGS>("LEGS")
                            .listedConstant<&Dog::TAIL>("TAIL")
                            .done();

// A class registered from declaration tables, as generated scripts are:
// one slot function per kind of member.
class Cat : public Animal {
public:
    Cat() = default;
    double weight = 0;
    std::string mood;
    int purrs = 0;
    void purr() { ++purrs; }
    std::string greet(const std::string& who, int times) { return who + ":" + std::to_string(times) + mood; }
};

// Slots are positions in catFields: 0 is weight and 1 is mood. Reordering that table means
// reordering the cases here and in catSet.
Dynamic catGet(int slot, rt::Object& self) {
    auto& c = static_cast<Cat&>(self);
    switch (slot) {
    case 0: return rt::ConvertOf<double>::to(c.weight);
    case 1: return rt::ConvertOf<std::string>::to(c.mood);
    }
    return Dynamic();
}

// Returns what assignField gives back, the value after conversion to the field's type. An int 3
// written to weight therefore comes back as the float 3.0.
Dynamic catSet(int slot, rt::Object& self, const Dynamic& value) {
    auto& c = static_cast<Cat&>(self);
    switch (slot) {
    case 0: return rt::assignField(c.weight, value);
    case 1: return rt::assignField(c.mood, value);
    }
    return Dynamic();
}

// Slots follow catMethods, not catFields. The object arrives as a plain rt::Object, so the cast
// relies on this function being registered for Cat alone.
Dynamic catInvoke(int slot, rt::Object* self, std::vector<Dynamic>& args) {
    auto& c = static_cast<Cat&>(*self);
    switch (slot) {
    case 0: return rt::callMember(c, &Cat::purr, args);
    case 1: return rt::callMember(c, &Cat::greet, args);
    }
    return Dynamic();
}

constexpr rt::FieldDecl catFields[] = {{"weight", rt::FieldType::Float}, {"mood", rt::FieldType::String}};
// The number beside each name is the parameter count, which greet later reports as its arity.
constexpr rt::MethodDecl catMethods[] = {{"purr", 0}, {"greet", 2}};
// Registered under a name other than test.zoo.Cat, which other tests need to stay unknown.
const bool registeredCat = rt::ClassBuilder<Cat>("test.zoo.TableCat", "test.zoo.Animal")
                               .fieldTable(catFields, &catGet, &catSet)
                               .methodTable(catMethods, &catInvoke)
                               .done();

// Takes the list by value because createInstance may lengthen the list it is given.
rt::ObjectPtr makeDog(std::vector<Dynamic> args) {
    return rt::ClassRegistry::instance().createInstance("test.zoo.Dog", args);
}

}  // namespace

TEST(ClassRegistry, CreatesByNameLengtheningTheArgumentList) {
    ASSERT_TRUE(registered);
    // One argument for a constructor of two parameters. The list is filled up to two in place, and
    // the missing legs value converts to 0.
    std::vector<Dynamic> args{"Rex"};
    auto dog = std::dynamic_pointer_cast<Dog>(rt::ClassRegistry::instance().createInstance("test.zoo.Dog", args));
    ASSERT_TRUE(dog);
    EXPECT_EQ(dog->name, "Rex");
    EXPECT_EQ(dog->legs, 0);
    EXPECT_EQ(args.size(), 2u);
    EXPECT_EQ(rt::ClassRegistry::instance().resolveClass("test.zoo.Cat"), nullptr);
    // An unknown class gives a null object rather than an error.
    std::vector<Dynamic> none;
    EXPECT_EQ(rt::ClassRegistry::instance().createInstance("test.zoo.Cat", none), nullptr);
}

TEST(ClassRegistry, EmptyInstanceSkipsTheConstructor) {
    auto empty = std::dynamic_pointer_cast<Dog>(rt::ClassRegistry::instance().createEmptyInstance("test.zoo.Dog"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->name, "");
    EXPECT_EQ(empty->legs, 0);
}

TEST(ClassRegistry, ReadsAndWritesFieldsByNameWithConversion) {
    auto dog = makeDog({"Rex", 4});
    EXPECT_EQ(dog->getFieldByName("name"), Dynamic("Rex"));
    // A write returns the value as stored, not as passed.
    EXPECT_EQ(dog->setFieldByName("legs", 3.9), Dynamic(3));  // Float into Int truncates
    EXPECT_EQ(dog->getFieldByName("legs"), Dynamic(3));
    EXPECT_EQ(dog->setFieldByName("speed", 2), Dynamic(2.0));
    // The kind is checked on its own because Dynamic(2) and Dynamic(2.0) compare equal.
    EXPECT_TRUE(dog->getFieldByName("speed").isFloat());
    // An object of the wrong class becomes null.
    EXPECT_TRUE(dog->setFieldByName("friendDog", rt::Array::make()).isNull());
    auto other = makeDog({"Fido", 4});
    EXPECT_EQ(dog->setFieldByName("friendDog", other), Dynamic(other));
    EXPECT_EQ(dog->setFieldByName("tag", "anything"), Dynamic("anything"));
    // Reading an unknown name gives null, whereas writing one raises an error, as the next test
    // shows.
    EXPECT_TRUE(dog->getFieldByName("nope").isNull());
}

TEST(ClassRegistry, UnknownOrMethodNamesRaiseInvalidField) {
    auto dog = makeDog({"Rex", 4});
    // An unknown name, a method, which cannot be assigned, and a real field in the wrong case,
    // since names are case-sensitive.
    for (const char* name : {"nope", "describe", "Name"}) {
        try {
            dog->setFieldByName(name, 1);
            ADD_FAILURE() << name;
        } catch (const rt::ScriptError& e) {
            EXPECT_EQ(e.message(), std::string("Invalid field:") + name);
        }
    }
}

TEST(ClassRegistry, ListsFieldNamesOwnFirstThenBase) {
    auto dog = makeDog({"Rex", 4});
    rt::Array names;
    dog->listFieldNames(names);
    // Within each class the order is that of registration.
    EXPECT_EQ(names.toString(), "[speed,friendDog,tag,name,legs]");
}

TEST(ClassRegistry, MethodsReadByNameAreBoundAndEqualAcrossLookups) {
    auto dog = makeDog({"Rex", 4});
    Dynamic first = dog->getFieldByName("describe");
    Dynamic second = dog->getFieldByName("describe");
    ASSERT_TRUE(first.isFunction());
    // Equality rests on object and method together. A second dog with the same name and legs still
    // gives an unequal method.
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first == makeDog({"Rex", 4})->getFieldByName("describe"));
    EXPECT_EQ(first.asFunction()->call({}), Dynamic("Rex/4"));
    // 3.7 is cut to 3 for the int parameter, so the sum is 2 + 3 = 5. In the next call the missing
    // argument counts as 0.
    EXPECT_EQ(dog->getFieldByName("add").asFunction()->call({2, 3.7}), Dynamic(5));
    EXPECT_EQ(dog->getFieldByName("add").asFunction()->call({2}), Dynamic(2));  // missing argument is null
}

TEST(ClassRegistry, StaticsByName) {
    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("test.zoo.Dog");
    ASSERT_TRUE(cls);
    auto twice = cls->getStatic("twice");
    ASSERT_TRUE(twice.found);
    EXPECT_EQ(twice.value.asFunction()->call({21}), Dynamic(42));
    // Static functions, too, compare equal from one lookup to the next, so scripts can compare
    // handlers they fetched separately.
    EXPECT_TRUE(twice.value == cls->getStatic("twice").value);
    EXPECT_TRUE(cls->setStatic("created", 5));
    EXPECT_EQ(Dog::created, 5);
    // Writing a constant is refused through the return value, without an error, and leaves it at
    // 4.
    EXPECT_FALSE(cls->setStatic("LEGS", 3));
    EXPECT_EQ(cls->getStatic("LEGS").value, Dynamic(4));
    EXPECT_FALSE(cls->getStatic("missing").found);

    // A listed constant is named among the statics but not handed out.
    EXPECT_FALSE(cls->getStatic("TAIL").found);
    EXPECT_FALSE(cls->setStatic("TAIL", 2));
    rt::Array names;
    cls->listStaticNames(names);
    // "twice" comes last although it was registered before the others, so static methods are
    // listed after static fields and constants.
    EXPECT_EQ(names.toString(), "[created,LEGS,TAIL,twice]");
}

TEST(ClassRegistry, InstanceTestsSeeBasesAndInterfaces) {
    // The dog itself is gone after this statement. The class information belongs to the
    // registration, not to the object, and stays valid.
    const rt::ClassInfo* cls = makeDog({})->getClass();
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->shortName, "Dog");
    EXPECT_TRUE(cls->isA("test.zoo.Animal"));
    // Pet is known only as a name passed to implements; no class needs to be registered under it.
    EXPECT_TRUE(cls->isA("test.zoo.Pet"));
    EXPECT_FALSE(cls->isA("test.zoo.Cat"));
    EXPECT_EQ(Dynamic(makeDog({})).toString(), "Dog");
}

TEST(ClassRegistry, EnumsByNameWithSharedConstructors) {
    const rt::EnumInfo& e = rt::registerEnum("test.zoo.Colour", {"Red", "Green"});
    auto red = e.create("Red");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->toString(), "Colour.Red");
    // A constructor without parameters compares equal each time it is created.
    EXPECT_TRUE(Dynamic(red) == Dynamic(e.create("Red")));
    EXPECT_FALSE(Dynamic(red) == Dynamic(e.create("Green")));
    EXPECT_EQ(e.create("Blue"), nullptr);
    EXPECT_EQ(e.create("Red", {1}), nullptr) << "arguments to a constructor without parameters";
    // The second list gives the parameter count of each constructor in order: Dot takes none and
    // Circle takes one. Creating one with the wrong number of arguments gives null.
    const rt::EnumInfo& shape = rt::registerEnum("test.zoo.Shape", {"Dot", "Circle"}, {0, 1});
    ASSERT_TRUE(shape.create("Circle", {2.5}));
    EXPECT_EQ(shape.create("Circle", {2.5})->toString(), "Shape.Circle(2.5)");
    EXPECT_EQ(shape.create("Circle"), nullptr);
    // The registry hands out the same object that registerEnum returned, not a copy.
    EXPECT_EQ(rt::ClassRegistry::instance().resolveEnum("test.zoo.Colour"), &e);
}

TEST(ClassRegistry, MembersFromDeclarationTablesReadWriteAndCallBySlot) {
    std::vector<Dynamic> none;
    auto cat = rt::ClassRegistry::instance().createInstance("test.zoo.TableCat", none);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->setFieldByName("weight", Dynamic(3)).floatValue(), 3.0) << "converted to the field's type";
    EXPECT_EQ(cat->setFieldByName("mood", Dynamic("!")).stringValue(), "!");
    // "name" is in neither Cat table, so the write has to go on to the base class's entry.
    cat->setFieldByName("name", Dynamic("Tom"));
    EXPECT_EQ(cat->getFieldByName("weight").floatValue(), 3.0);
    EXPECT_EQ(cat->getFieldByName("name").stringValue(), "Tom") << "the base's members are still found";
    const rt::FieldInfo* mood = cat->getClass()->findField("mood");
    ASSERT_NE(mood, nullptr);
    EXPECT_EQ(mood->type, rt::FieldType::String);

    auto greet = cat->getFieldByName("greet").asFunction();
    ASSERT_NE(greet, nullptr);
    EXPECT_EQ(greet->arity(), 2);
    // 2.9 is cut to 2 for the int parameter and the mood "!" set above is appended, giving
    // "Jerry:2!".
    EXPECT_EQ(greet->call({Dynamic("Jerry"), Dynamic(2.9)}).stringValue(), "Jerry:2!");
    EXPECT_TRUE(greet->sameAs(*cat->getFieldByName("greet").asFunction()));
    EXPECT_FALSE(greet->sameAs(*cat->getFieldByName("purr").asFunction())) << "slots of one function are apart";
    cat->getFieldByName("purr").asFunction()->call({});
    EXPECT_EQ(std::static_pointer_cast<Cat>(cat)->purrs, 1);
}

namespace {

// Its setter writes another property by name, so a by-name write runs
// inside another.
class Gauge : public rt::Object {
public:
    int level = 0;
    int shown = 0;
    int get_reading() const { return level; }
    // Reached by writing "reading", as accessors are found by the get_ and set_ prefixes. The
    // inner write goes to set_display, so 3 leaves level at 3 and shown at 30.
    int set_reading(int v) {
        level = v;
        setFieldByName("display", Dynamic(v * 10));
        return v;
    }
    int set_display(int v) { return shown = v; }
};

}  // namespace

// Objects find their class by their type on every by-name access: a type
// registered again is found as its new class from then on, and accessors
// reached by name (one writing another by name) read and write as before.
TEST(ClassRegistry, ByNameAccessFindsTheClassATypeHasNowAndItsAccessors) {
    // Registers accessors but no fields, so "level" stays out of reach by name even though the C++
    // member is public.
    ASSERT_TRUE(rt::ClassBuilder<Gauge>("test.zoo.Gauge")
                    .method<&Gauge::get_reading>("get_reading")
                    .method<&Gauge::set_reading>("set_reading")
                    .method<&Gauge::set_display>("set_display")
                    .done());
    auto gauge = std::make_shared<Gauge>();
    EXPECT_EQ(gauge->getClass()->fullName, "test.zoo.Gauge");
    gauge->setFieldByName("reading", Dynamic(3));
    EXPECT_EQ(gauge->level, 3);
    EXPECT_EQ(gauge->shown, 30);
    EXPECT_EQ(gauge->getFieldByName("reading"), Dynamic(3));
    EXPECT_THROW(gauge->setFieldByName("level", Dynamic(1)), rt::ScriptError);

    // The same C++ type under a second name. The existing gauge switches to the new class at once,
    // and the new member set replaces the old one: "level" becomes writable and "reading" is gone.
    ASSERT_TRUE(rt::ClassBuilder<Gauge>("test.zoo.RecalibratedGauge").field<&Gauge::level>("level").done());
    EXPECT_EQ(gauge->getClass()->fullName, "test.zoo.RecalibratedGauge");
    gauge->setFieldByName("level", Dynamic(7));
    EXPECT_EQ(gauge->level, 7);
    EXPECT_THROW(gauge->setFieldByName("reading", Dynamic(1)), rt::ScriptError);
    EXPECT_EQ(gauge->getFieldByName("reading"), Dynamic());
}

namespace {

class Knob : public rt::Object {
public:
    double get_turn() const { return turn; }
    double set_turn(double v) { return turn = v; }
    double turn = 0;
};

}  // namespace

// Unboxed calls belong to the accessors as registered when they were added:
// a class registered again has none until they are added for it, and a
// class or accessor not registered gets none.
TEST(ClassRegistry, UnboxedNumberAccessorsFollowTheRegisteredAccessors) {
    // These call the accessors on plain doubles, without packing the values into a Dynamic.
    auto get = [](rt::Object& o) { return static_cast<Knob&>(o).get_turn(); };
    auto set = [](rt::Object& o, double v) { static_cast<Knob&>(o).set_turn(v); };
    // Refused because the class is not registered yet; the "spin" case below is refused because
    // the class has no such accessors.
    EXPECT_FALSE(rt::NumberAccessors::addProperty("test.zoo.NoKnob", "turn", get, set));
    ASSERT_TRUE(rt::ClassBuilder<Knob>("test.zoo.Knob").method<&Knob::get_turn>("get_turn").method<&Knob::set_turn>("set_turn").done());
    EXPECT_FALSE(rt::NumberAccessors::addProperty("test.zoo.Knob", "spin", get, set));
    ASSERT_TRUE(rt::NumberAccessors::addProperty("test.zoo.Knob", "turn", get, set));
    auto knob = std::make_shared<Knob>();
    // The writer carries the registered setter, and setterOf uses that entry to find the unboxed
    // call that belongs to it.
    const rt::FieldWriter writer = knob->findWriter("turn");
    ASSERT_NE(rt::NumberAccessors::setterOf(writer.setter), nullptr);
    rt::NumberAccessors::setterOf(writer.setter)(*knob, 2.5);
    EXPECT_EQ(rt::NumberAccessors::getterOf(knob->getClass()->findMethod("get_turn"))(*knob), 2.5);
    EXPECT_EQ(rt::NumberAccessors::setterOf(nullptr), nullptr);

    // Registering again under the same name makes new accessor entries. The knob is older than
    // this registration but already sees them, so its earlier unboxed calls no longer apply.
    ASSERT_TRUE(rt::ClassBuilder<Knob>("test.zoo.Knob").method<&Knob::get_turn>("get_turn").method<&Knob::set_turn>("set_turn").done());
    EXPECT_EQ(rt::NumberAccessors::setterOf(knob->findWriter("turn").setter), nullptr) << "the new class's setter is boxed";
    EXPECT_EQ(rt::NumberAccessors::getterOf(knob->getClass()->findMethod("get_turn")), nullptr);
}

namespace {

// The three types have no members of their own, so only their C++ type can tell their objects
// apart.
class Lamp : public rt::Object {};
class Fan : public rt::Object {};
class Bell : public rt::Object {};

}  // namespace

// Objects of several types asked for in turn (as a reused actor's scripts
// are) each find their own class every time, and a type registered again
// is found as its new class though others were asked between.
TEST(ClassRegistry, TypesAskedInTurnEachFindTheirClassAsItIsNow) {
    ASSERT_TRUE(rt::ClassBuilder<Lamp>("test.zoo.Lamp").done());
    ASSERT_TRUE(rt::ClassBuilder<Fan>("test.zoo.Fan").done());
    auto lamp = std::make_shared<Lamp>();
    auto fan = std::make_shared<Fan>();
    auto bell = std::make_shared<Bell>();
    // Repeated so that answers kept from an earlier round are tested as well as first lookups.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(lamp->getClass()->fullName, "test.zoo.Lamp");
        EXPECT_EQ(fan->getClass()->fullName, "test.zoo.Fan");
        EXPECT_EQ(bell->getClass(), nullptr) << "never registered";
    }
    ASSERT_TRUE(rt::ClassBuilder<Lamp>("test.zoo.BrightLamp").done());
    EXPECT_EQ(fan->getClass()->fullName, "test.zoo.Fan");
    EXPECT_EQ(lamp->getClass()->fullName, "test.zoo.BrightLamp");
    // Bell was looked up three times without success; those misses must not hide the class once it
    // exists.
    ASSERT_TRUE(rt::ClassBuilder<Bell>("test.zoo.Bell").done());
    EXPECT_EQ(bell->getClass()->fullName, "test.zoo.Bell");
    EXPECT_EQ(lamp->getClass()->fullName, "test.zoo.BrightLamp");
}

}  // namespace class_registry_test
