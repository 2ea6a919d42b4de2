// Reflection: fields of every kind through ClassInfo, operations, statics, base classes, and the
// printed form of values.
#include "tests/engine/core/core_test_support.h"

#include <cmath>
#include <cstdint>

// Written once: the names and numbers come from the list as C++ numbers it.
KB_ENUM_CLASS(CoreMood, Calm, Angry = 3, Furious, )

using namespace kb;
using kbtest::CoreProbe;

namespace {

// Gives Sample a base with one field, one static and one operation, so the tests can check that a
// lookup on the derived class also reaches what the base registered. baseCount starts at 4, which
// is why a single Bump is later expected to leave 5.
struct ReflectBase : Component {
    int baseCount = 4;
    static inline int Shared = 1;
    void Bump() { ++baseCount; }
    // The strings given to the builder are the names the tests look up; renaming a C++ member does
    // not change them, so both have to be kept in step by hand.
    static void reflect(ClassBuilder<ReflectBase>& c) {
        c.field("baseCount", &ReflectBase::baseCount).staticField("Shared", &ReflectBase::Shared).op("Bump", &ReflectBase::Bump);
    }
};
// Registry lookups use the second name, "CoreReflectBase", and not the C++ type name.
KB_COMPONENT_NAMED(ReflectBase, CoreReflectBase);

// Carries one member for each kind of value the reflection layer has to read and write, plus
// operations and statics in the shapes the tests call. The tests change it by name through
// ClassInfo, then often read the C++ members directly to confirm that the real object was reached.
struct Sample : ReflectBase {
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    CoreMood mood = CoreMood::Calm;
    Vec3 offset;
    Color tint;
    Ref<GameObject> target;
    Ref<CoreProbe> probe;
    std::vector<int> numbers;
    std::vector<Ref<GameObject>> targets;
    std::vector<Ref<CoreProbe>> probes;
    CallBinding onPress;
    // Operations of each argument kind, recording what they got.
    std::string got;
    void Reset() { got = "Reset"; }
    // The text in got holds both the parameter's C++ type and the value that arrived, so a test
    // sees the conversion too: passing the float 5.0 must leave "int 5".
    void SetCount(int x) { count = x; got = "int " + std::to_string(x); }
    void SetSpeed(float x) { speed = x; got = "float " + formatFloat(x); }
    void SetFlag(bool x) { flag = x; got = x ? "bool true" : "bool false"; }
    void SetLabel(std::string x) { label = x; got = "string " + x; }
    // Takes a const reference where SetLabel takes a copy. Both must be reported as Kind::String,
    // and the "string&" prefix shows which of the two really ran.
    void SetLabelRef(const std::string& x) { label = x; got = "string& " + x; }
    // The four operations that return a value mix const and non-const methods, with and without an
    // argument, so each of those signatures has to be accepted by op().
    int Doubled() const { return count * 2; }
    float Half(float x) const { return x / 2; }
    bool IsFlagged() { return flag; }
    std::string Describe() { return label + "!"; }

    // These statics live as long as the process, not as long as one fixture. A test that depends
    // on a starting value has to set it first, as the Statics test does for Level and Calls.
    static inline int Level = 1;
    static inline std::string Title = "t";
    static inline Ref<GameObject> Slot;
    static inline CoreMood Mood = CoreMood::Calm;
    // Not registered as a static field; the tests read it directly to see whether a static
    // operation took effect.
    static int Calls;
    static void Hit() { ++Calls; }
    static void HitBy(int n) { Calls += n; }
    static int Twice(int n) { return 2 * n; }
    // Registered as a getter with no matching setter, so "SlotNow" can be read but must refuse a
    // write. It returns what Slot resolves to at the moment of the call.
    static GameObject* SlotGetter() { return Slot.get(); }

    static void reflect(ClassBuilder<Sample>& c) {
        // Naming the base here is what lets lookups on this class find baseCount, Shared and Bump,
        // which ReflectBase registers for itself.
        c.base<ReflectBase>()
            .field("count", &Sample::count)
            .field("speed", &Sample::speed)
            .field("flag", &Sample::flag)
            .field("label", &Sample::label)
            .field("mood", &Sample::mood)
            .field("offset", &Sample::offset)
            .field("tint", &Sample::tint)
            .field("target", &Sample::target)
            .field("probe", &Sample::probe)
            .field("numbers", &Sample::numbers)
            .field("targets", &Sample::targets)
            .field("probes", &Sample::probes)
            .field("onPress", &Sample::onPress)
            .op("Reset", &Sample::Reset)
            .op("SetCount", &Sample::SetCount)
            .op("SetSpeed", &Sample::SetSpeed)
            .op("SetFlag", &Sample::SetFlag)
            .op("SetLabel", &Sample::SetLabel)
            .op("SetLabelRef", &Sample::SetLabelRef)
            .op("Doubled", &Sample::Doubled)
            .op("Half", &Sample::Half)
            .op("IsFlagged", &Sample::IsFlagged)
            .op("Describe", &Sample::Describe)
            .staticField("Level", &Sample::Level)
            .staticField("Title", &Sample::Title)
            .staticField("Slot", &Sample::Slot)
            .staticField("Mood", &Sample::Mood)
            .staticGetter("SlotNow", &Sample::SlotGetter)
            .staticOp("Hit", &Sample::Hit)
            .staticOp("HitBy", &Sample::HitBy)
            .staticOp("Twice", &Sample::Twice);
    }
};
// Unlike the other statics, Calls is declared without inline and so needs this one definition
// outside the class.
int Sample::Calls = 0;
KB_COMPONENT_NAMED(Sample, CoreReflected);

// Builds a list value by hand, setting both the kind and the elements. The elements may be of
// different kinds or lists themselves, and list({}) gives an empty list.
Value list(std::initializer_list<Value> xs) {
    Value v;
    v.kind = Kind::List;
    v.list = xs;
    return v;
}

// Sets up three objects: holder with the Sample under test, other with a CoreProbe, and plain with
// no component added. The difference between other and plain decides whether an object can be
// stored in a field that wants a CoreProbe.
class Reflection : public kbtest::EngineTest {
protected:
    void SetUp() override {
        kbtest::EngineTest::SetUp();
        cls = TypeRegistry::get().find("CoreReflected");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use cls
        // without checking it again.
        ASSERT_NE(cls, nullptr);
        holder = GameObject::create("holder");
        r = holder->addComponent<Sample>();
        other = GameObject::create("other");
        otherProbe = other->addComponent<CoreProbe>();
        plain = GameObject::create("plain");
    }
    // Reads a field in printed form, so that one string comparison serves every kind. An unknown
    // name gives a marker text instead of a null dereference, and the failed comparison then shows
    // the cause.
    std::string get(const char* field) {
        const FieldInfo* f = cls->findField(field);
        return f ? formatValue(f->get(r)) : "<no field>";
    }
    // False means either that no such field exists or that the value was refused, so a case that
    // expects a refusal must name a field that does exist.
    bool set(const char* field, const Value& v) {
        const FieldInfo* f = cls->findField(field);
        return f && f->set(r, v);
    }
    // Converts the argument to the kind the operation declares before calling it, so the operation
    // receives the converted value. An unknown name is recorded as a failure and yields an empty
    // Value. The default argument suits operations that take none.
    Value call(const char* op, const Value& arg = Value::none()) {
        const OpInfo* o = cls->findOp(op);
        EXPECT_NE(o, nullptr) << op;
        if (!o) return {};
        Value a;
        EXPECT_TRUE(coerceArgument(o->arg, arg, a)) << op;
        return o->call(r, a);
    }
    const ClassInfo* cls = nullptr;
    // Plain pointers that do not notice destruction: once a test has called
    // destroyImmediate(other), it must not use other or otherProbe again and has to look through
    // the reflected fields or bindings instead.
    GameObject *holder = nullptr, *other = nullptr, *plain = nullptr;
    Sample* r = nullptr;
    CoreProbe* otherProbe = nullptr;
};

// One value to store in a named field and the text expected on reading it back. Refusal tests
// leave printed empty, since nothing is read back there.
struct FieldCase {
    const char* field;
    Value value;
    const char* printed;
};

TEST_F(Reflection, FieldsOfEveryKindSetAndRead) {
    // A whole float such as -3.0 is accepted for an int, and an int for a float. Floats print with
    // at most four decimals, so 1.23456 reads back as 1.2346. An enum takes either a name or the
    // number of one of its values. The baseCount row goes through the derived class to a base
    // field.
    const FieldCase cases[] = {
        {"count", Value::ofInt(7), "7"},
        {"count", Value::ofFloat(-3.0), "-3"},
        {"speed", Value::ofFloat(1.23456), "1.2346"},
        {"speed", Value::ofInt(2), "2"},
        {"flag", Value::ofBool(true), "true"},
        {"label", Value::ofString("say \"hi\""), "\"say \\\"hi\\\"\""},
        {"mood", Value::ofString("Angry"), "Angry"},
        {"mood", Value::ofInt(0), "Calm"},
        {"mood", Value::ofInt(3), "Angry"},
        {"offset", Value::ofVec3({1, 2.5f, -3}), "(1, 2.5, -3)"},
        {"tint", Value::ofColor({1, 0.5f, 0, 1}), "(1, 0.5, 0, 1)"},
        {"target", Value::ofObject(nullptr), "none"},
        {"numbers", list({Value::ofInt(1), Value::ofInt(2)}), "[1, 2]"},
        {"numbers", list({}), "[]"},
        {"baseCount", Value::ofInt(9), "9"},
    };
    for (const FieldCase& tc : cases) {
        EXPECT_TRUE(set(tc.field, tc.value)) << tc.field << " = " << tc.printed;
        EXPECT_EQ(get(tc.field), tc.printed) << tc.field;
    }
    // The rows share one object, so the last row for each field decides what remains: mood 3 is
    // Angry and baseCount is 9. Reading the members directly shows that set wrote to the object
    // itself.
    EXPECT_EQ(r->mood, CoreMood::Angry);
    EXPECT_EQ(r->baseCount, 9);
}

TEST_F(Reflection, ReferenceFields) {
    EXPECT_TRUE(set("target", Value::ofObject(other)));
    EXPECT_EQ(get("target"), "other");
    EXPECT_EQ(r->target.get(), other);
    EXPECT_TRUE(set("target", Value::ofComponent(otherProbe))) << "a component names its object";
    EXPECT_EQ(r->target.get(), other);

    EXPECT_TRUE(set("probe", Value::ofComponent(otherProbe)));
    EXPECT_EQ(r->probe.get(), otherProbe);
    EXPECT_EQ(get("probe"), "other");
    EXPECT_TRUE(set("probe", Value::ofObject(other))) << "an object gives its component of that type";
    EXPECT_EQ(r->probe.get(), otherProbe);
    // A plain object cannot be turned into a CoreProbe reference, so the write is refused and not
    // stored as an empty reference. Clearing the field takes an explicit none, as the next step
    // does.
    EXPECT_FALSE(set("probe", Value::ofObject(plain))) << "no such component there";
    EXPECT_TRUE(set("probe", Value::none()));
    EXPECT_EQ(get("probe"), "none");

    // A null element is valid and keeps its place: three values in give three entries out, with
    // none in the middle.
    EXPECT_TRUE(set("targets", list({Value::ofObject(other), Value::ofObject(nullptr), Value::ofObject(plain)})));
    EXPECT_EQ(get("targets"), "[other, none, plain]");
    EXPECT_TRUE(set("probes", list({Value::ofObject(other)})));
    EXPECT_EQ(get("probes"), "[other]");

    // A reference reads as none once its target is gone.
    set("target", Value::ofObject(other));
    set("probe", Value::ofComponent(otherProbe));
    // The probes list still holds the entry stored above. After the destruction it keeps its
    // length of one and prints that entry as none; it does not shrink to an empty list.
    GameObject::destroyImmediate(other);
    EXPECT_EQ(get("target"), "none");
    EXPECT_EQ(get("probe"), "none");
    EXPECT_EQ(get("probes"), "[none]");
}

TEST_F(Reflection, WrongValueTypesAreRefused) {
    // These rows mark the limits of the accepted conversions: 1.5 has a fraction, unlike the -3.0
    // accepted elsewhere; bool and int do not stand in for each other; text is not parsed into
    // numbers; and an enum refuses a float even when it is whole.
    const FieldCase cases[] = {
        {"count", Value::ofString("7"), ""},
        {"count", Value::ofFloat(1.5), ""},
        {"count", Value::ofBool(true), ""},
        {"speed", Value::ofString("1"), ""},
        {"flag", Value::ofInt(1), ""},
        {"label", Value::ofInt(1), ""},
        {"mood", Value::ofString("Sleepy"), ""},
        {"mood", Value::ofFloat(1.0), ""},
        {"offset", Value::ofInt(1), ""},
        {"target", Value::ofString("other"), ""},
        {"numbers", Value::ofInt(1), ""},
        {"numbers", list({Value::ofInt(1), Value::ofString("x")}), ""},
    };
    // Both starting values differ from anything in the rows, so a partial write would show. The
    // list [1, "x"] has a good first element, yet the field must still be {4} afterwards and not
    // {1}.
    r->count = 5;
    r->numbers = {4};
    for (const FieldCase& tc : cases) EXPECT_FALSE(set(tc.field, tc.value)) << tc.field << " " << formatValue(tc.value);
    EXPECT_EQ(r->count, 5);
    EXPECT_EQ(r->numbers, std::vector<int>{4}) << "a refused list leaves the field as it was";
    EXPECT_EQ(cls->findField("nosuch"), nullptr);
}

TEST_F(Reflection, OperationsWithNoArgumentOrOne) {
    // Here arg is the kind the operation declares and value is what the caller passes. They differ
    // on purpose in some rows, such as a float 5.0 for an int operation.
    struct OpCase {
        const char* op;
        Kind arg;
        Value value;
        const char* got;
    };
    const OpCase cases[] = {
        {"Reset", Kind::None, Value::none(), "Reset"},
        {"SetCount", Kind::Int, Value::ofInt(4), "int 4"},
        {"SetCount", Kind::Int, Value::ofFloat(5.0), "int 5"},
        {"SetSpeed", Kind::Float, Value::ofFloat(0.25), "float 0.25"},
        {"SetSpeed", Kind::Float, Value::ofInt(3), "float 3"},
        {"SetFlag", Kind::Bool, Value::ofBool(true), "bool true"},
        {"SetLabel", Kind::String, Value::ofString("go"), "string go"},
        {"SetLabelRef", Kind::String, Value::ofString("ref"), "string& ref"},
    };
    for (const OpCase& tc : cases) {
        const OpInfo* o = cls->findOp(tc.op);
        ASSERT_NE(o, nullptr) << tc.op;
        EXPECT_EQ(o->arg, tc.arg) << tc.op;
        EXPECT_FALSE(o->isStatic);
        call(tc.op, tc.value);
        EXPECT_EQ(r->got, tc.got) << tc.op;
    }
    // Doubled is const and returns 2 * 21 = 42, which comes back as a Value of kind Int.
    r->count = 21;
    EXPECT_EQ(formatValue(call("Doubled")), "42");
    EXPECT_EQ(cls->findOp("Doubled")->result, Kind::Int);
    EXPECT_EQ(formatValue(call("Half", Value::ofFloat(3))), "1.5");
    // The flag is true because the SetFlag row in the loop above ran on the same object.
    EXPECT_EQ(formatValue(call("IsFlagged")), "true");
    r->label = "bus";
    EXPECT_EQ(formatValue(call("Describe")), "\"bus!\"");
    call("Bump");  // the base class's
    EXPECT_EQ(r->baseCount, 5);
    EXPECT_EQ(cls->findOp("Nope"), nullptr);
}

TEST_F(Reflection, ArgumentConversion) {
    // One conversion: the wanted kind, the input, whether it should succeed, and the printed
    // result, which is compared only on success.
    struct ArgCase {
        Kind want;
        Value in;
        bool ok;
        const char* printed;
    };
    // An int argument must fit 32 bits: 99999999999 and -3e9 fall outside, while INT32_MIN is the
    // lowest value still accepted. A float must be finite and in range, so 1e39 fails against a
    // maximum of about 3.4e38. Kind::None accepts the value 1 and turns it into none, so a caller
    // that wants to reject a surplus argument has to check for that itself.
    const ArgCase cases[] = {
        {Kind::Int, Value::ofInt(3), true, "3"},          {Kind::Int, Value::ofFloat(2.0), true, "2"},
        {Kind::Int, Value::ofFloat(2.5), false, ""},      {Kind::Int, Value::ofString("3"), false, ""},
        {Kind::Float, Value::ofInt(2), true, "2"},        {Kind::Float, Value::ofFloat(0.5), true, "0.5"},
        {Kind::Float, Value::ofBool(true), false, ""},    {Kind::Bool, Value::ofBool(false), true, "false"},
        {Kind::Bool, Value::ofInt(1), false, ""},         {Kind::String, Value::ofString("a"), true, "\"a\""},
        {Kind::String, Value::ofInt(1), false, ""},       {Kind::None, Value::ofInt(1), true, "none"},
        // What the C++ int or float argument cannot hold.
        {Kind::Int, Value::ofInt(99999999999), false, ""}, {Kind::Int, Value::ofFloat(-3e9), false, ""},
        {Kind::Int, Value::ofInt(INT32_MIN), true, "-2147483648"},
        {Kind::Float, Value::ofFloat(1e39), false, ""},   {Kind::Float, Value::ofFloat(NAN), false, ""},
    };
    for (const ArgCase& tc : cases) {
        Value out;
        EXPECT_EQ(coerceArgument(tc.want, tc.in, out), tc.ok) << formatValue(tc.in);
        if (tc.ok) {
            EXPECT_EQ(formatValue(out), tc.printed);
        }
    }
}

TEST_F(Reflection, Statics) {
    // Level and Calls may hold values from an earlier run in the same process, and the counts
    // below start from these.
    Sample::Level = 1;
    Sample::Calls = 0;
    const StaticInfo* level = cls->findStatic("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(formatValue(level->get()), "1");
    EXPECT_TRUE(level->set(Value::ofInt(6)));
    // Read from the C++ variable, to show that the reflected static writes through to it and keeps
    // no copy of its own.
    EXPECT_EQ(Sample::Level, 6);
    EXPECT_FALSE(level->set(Value::ofString("x")));

    EXPECT_TRUE(cls->findStatic("Title")->set(Value::ofString("Bus")));
    EXPECT_EQ(formatValue(cls->findStatic("Title")->get()), "\"Bus\"");
    EXPECT_TRUE(cls->findStatic("Mood")->set(Value::ofString("Angry")));
    EXPECT_EQ(formatValue(cls->findStatic("Mood")->get()), "Angry");

    const StaticInfo* slot = cls->findStatic("Slot");
    EXPECT_TRUE(slot->set(Value::ofObject(other)));
    EXPECT_EQ(formatValue(slot->get()), "other");
    EXPECT_EQ(formatValue(cls->findStatic("SlotNow")->get()), "other");
    EXPECT_FALSE(cls->findStatic("SlotNow")->set(Value::ofObject(plain))) << "a getter is read-only";
    GameObject::destroyImmediate(other);
    EXPECT_EQ(formatValue(slot->get()), "none") << "a static handle outlives its object";
    // Slot belongs to the class and not to the fixture, so the test clears it before it ends.
    Sample::Slot.reset();

    EXPECT_EQ(formatValue(cls->findStatic("Shared")->get()), "1") << "the base class's static";

    const OpInfo* hit = cls->findOp("Hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->isStatic);
    // Static operations need no instance, so null is passed for it. These calls skip
    // coerceArgument and must therefore pass the declared kind themselves. Hit adds 1 and HitBy
    // adds 4, which gives the 5 checked next.
    hit->call(nullptr, Value::none());
    cls->findOp("HitBy")->call(nullptr, Value::ofInt(4));
    EXPECT_EQ(Sample::Calls, 5);
    EXPECT_EQ(formatValue(cls->findOp("Twice")->call(nullptr, Value::ofInt(8))), "16");
}

TEST_F(Reflection, BaseClassLookup) {
    const ClassInfo* base = TypeRegistry::get().find("CoreReflectBase");
    ASSERT_NE(base, nullptr);
    // Compares addresses: the base link and the registry lookup must lead to the same ClassInfo
    // entry.
    EXPECT_EQ(cls->base(), base);
    EXPECT_TRUE(cls->isA(base));
    EXPECT_FALSE(base->isA(cls));
    EXPECT_TRUE(cls->isComponent());
    // Inheritance works in one direction: the derived class finds the base's field, but the base
    // does not find count.
    EXPECT_NE(cls->findField("baseCount"), nullptr);
    EXPECT_EQ(base->findField("count"), nullptr);
    EXPECT_EQ(r->classInfo(), cls);
    // Asking for a base class name returns the derived component, so callers can search by base
    // type.
    EXPECT_EQ(holder->getComponentByClass("CoreReflectBase"), r);
    EXPECT_EQ(holder->getComponentByClass("CoreReflected"), r);
    EXPECT_EQ(holder->getComponentByClass("CoreProbe"), nullptr);
    // A component made from its class entry, as the loader makes them.
    Component* made = plain->addComponent(*cls);
    ASSERT_NE(made, nullptr);
    // The call was given just the class entry, so the cast proves that a real Sample was built
    // from it.
    EXPECT_NE(dynamic_cast<Sample*>(made), nullptr);
    EXPECT_EQ(made->classInfo(), cls);
    EXPECT_EQ(cls->findField("mood")->type->describe(), "enum CoreMood");
    const EnumInfo& moods = EnumTraits<CoreMood>::info();
    // The values keep their declared order. Furious has no number of its own and follows Angry =
    // 3, so it is 4; 1 and 2 are not values of this enum.
    EXPECT_EQ(moods.values, (std::vector<std::pair<std::string, int>>{{"Calm", 0}, {"Angry", 3}, {"Furious", 4}}));
    EXPECT_EQ(static_cast<int>(CoreMood::Furious), 4);
    EXPECT_EQ(cls->findField("probes")->type->describe(), "list of CoreProbe reference");
}

TEST_F(Reflection, CallBindingField) {
    // A binding travels as a Value of kind Call: component and object give the target, s the
    // operation name and list the arguments.
    Value b;
    b.kind = Kind::Call;
    b.component = otherProbe;
    b.object = other;
    b.s = "Ping";
    EXPECT_TRUE(set("onPress", b));
    EXPECT_TRUE(r->onPress.call());
    EXPECT_EQ(otherProbe->pings, 1);
    EXPECT_EQ(get("onPress"), "other.Ping");
    b.s = "Takes";
    b.list = {Value::ofInt(7)};
    EXPECT_TRUE(set("onPress", b));
    EXPECT_TRUE(r->onPress.call());
    EXPECT_EQ(otherProbe->value, 7);
    EXPECT_EQ(get("onPress"), "other.Takes(7)");
    // Takes needs one argument, so the empty list is refused when the field is set, not later when
    // the binding is called. An unknown operation name is refused at the same point.
    b.list.clear();
    EXPECT_FALSE(set("onPress", b)) << "the argument is missing";
    b.s = "Nope";
    EXPECT_FALSE(set("onPress", b));
    GameObject::destroyImmediate(other);
    EXPECT_FALSE(r->onPress.call()) << "a binding to a destroyed target does nothing";
}

TEST(FormatValue, PrintedForms) {
    struct Case {
        Value v;
        const char* printed;
    };
    // An enum value is held as its number in i, with enumInfo supplying the names. The number 3
    // prints as Angry, while 9 matches no name and falls back to the digits.
    Value enumValue = Value::ofInt(3);
    enumValue.kind = Kind::Enum;
    enumValue.enumInfo = &EnumTraits<CoreMood>::info();
    Value unknownEnum = enumValue;
    unknownEnum.i = 9;
    // Floats are rounded to four decimals and trailing zeros dropped: 2.00001 becomes 2, 0.99996
    // becomes 1, and -0.00001 becomes 0 with no minus sign. Integers beyond 32 bits print in full.
    // Quotes and backslashes inside strings are escaped, in lists as well as alone.
    const Case cases[] = {
        {Value::ofInt(0), "0"},
        {Value::ofInt(-12), "-12"},
        {Value::ofInt(1234567890123), "1234567890123"},
        {Value::ofFloat(0), "0"},
        {Value::ofFloat(1.5), "1.5"},
        {Value::ofFloat(100), "100"},
        {Value::ofFloat(2.00001), "2"},
        {Value::ofFloat(3.14159265), "3.1416"},
        {Value::ofFloat(0.99996), "1"},
        {Value::ofFloat(-0.00001), "0"},
        {Value::ofFloat(-2.5), "-2.5"},
        {Value::ofFloat(0.0001), "0.0001"},
        {Value::ofFloat(12.30), "12.3"},
        {Value::ofBool(true), "true"},
        {Value::ofBool(false), "false"},
        {Value::ofString(""), "\"\""},
        {Value::ofString("LEVEL1_R"), "\"LEVEL1_R\""},
        {Value::ofString("a\"b\\c"), "\"a\\\"b\\\\c\""},
        {Value::ofVec3({0, -1.25f, 40}), "(0, -1.25, 40)"},
        {Value::ofVec3({1.0f / 3, 0, 0}), "(0.3333, 0, 0)"},
        {list({Value::ofInt(1), Value::ofString("x"), Value::ofBool(false)}), "[1, \"x\", false]"},
        {list({}), "[]"},
        {list({list({Value::ofInt(1)}), list({})}), "[[1], []]"},
        {Value::ofObject(nullptr), "none"},
        {Value::ofComponent(nullptr), "none"},
        {Value::none(), "none"},
        {enumValue, "Angry"},
        {unknownEnum, "9"},
        {Value::ofAsset("horn"), "horn"},
        {Value::ofAsset(""), "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatValue(c.v), c.printed);
}

}  // namespace
