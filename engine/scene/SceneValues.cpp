// Field values of scene data: checked against the field's declared type and turned into plan values.
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/model/Model.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneCompiler.h"

namespace kb::scene {

using nlohmann::json;

namespace {

bool asInt32(const json& j, int64_t& out) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // Unsigned numbers are tested first because is_number_integer accepts them too, and reading a
    // huge one as int64_t would wrap: 18446744073709551615 would come out as -1 and pass the range
    // check.
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    if (j.is_number_integer()) {
        out = j.get<int64_t>();
        // The number is already in out when the range check fails, so callers may use out only
        // after true.
        return out >= lo && out <= hi;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // A whole number written as a float is accepted, so 3.0 gives 3 while 3.5 is refused. NaN
        // fails the floor comparison and infinity the range check. Both checks must come before
        // the cast, which is undefined for a double that does not fit.
        if (std::floor(d) != d || d < static_cast<double>(lo) || d > static_cast<double>(hi)) return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    return false;
}

// Every element a number a float can hold (1e39 is a number, but not one a float field can take).
bool floats(const json& j, size_t from, size_t to) {
    // Covers from up to but not including to. The elements must exist, so callers check the
    // array's size first.
    for (size_t k = from; k < to; ++k)
        if (!j[k].is_number() || !fitsFloat(j[k].get<double>())) return false;
    return true;
}

std::string enumNames(const EnumInfo& info) {
    std::string out;
    for (const auto& [n, v] : info.values) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

// An operation argument as written: a number, true/false or a string.
bool argumentValue(const json& j, Value& out) {
    // The value is taken in the kind it was written in; fitting it to what the operation wants is
    // left to coerceArgument. Null, arrays and objects are refused and leave out untouched.
    if (j.is_boolean()) out = Value::ofBool(j.get<bool>());
    else if (j.is_number_integer()) out = Value::ofInt(j.get<int64_t>());
    else if (j.is_number_float()) out = Value::ofFloat(j.get<double>());
    else if (j.is_string()) out = Value::ofString(j.get<std::string>());
    else return false;
    return true;
}

// A texture is drawn from a PNG: its signature and header are read here, so a file that is cut,
// empty or something else is named by validate instead of turning up as a blank surface in play.
std::string pngHeaderFault(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    // The 24 bytes are the 8-byte signature, the first chunk's length and type, then width and
    // height. A file that cannot be opened or is shorter than that fails here.
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return "cannot be read as a PNG picture: " + file.string();
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(std::begin(kSignature), std::end(kSignature), h) || std::memcmp(h + 12, "IHDR", 4) != 0)
        return "not a PNG picture: " + file.string();
    auto be32 = [&](int at) {
        // PNG stores numbers with the high byte first: 0, 0, 1, 0 is 256. Each byte is widened
        // before the shift, since a byte of 128 or more shifted by 24 would not fit a signed int.
        return (uint32_t{h[at]} << 24) | (uint32_t{h[at + 1]} << 16) | (uint32_t{h[at + 2]} << 8) | uint32_t{h[at + 3]};
    };
    const uint32_t w = be32(16), ht = be32(20);
    if (w == 0 || ht == 0 || w > 16384 || ht > 16384) return "a PNG picture of unusable size: " + file.string();
    return {};
}

// A picture file of the content folder named by a scene: a plain name, a file, a PNG header.
std::string pictureFault(const char* what, const char* folder, const std::string& name) {
    // With neither dots nor slashes allowed, the name can only mean a file directly in the folder.
    // The cast to unsigned char matters because isalnum is undefined for negative values, which
    // bytes of non-ASCII letters can be.
    const bool plain = !name.empty() && name.size() <= 128 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
    if (!plain) return fmt::format("{} \"{}\": bad name (letters, digits, _ and - only)", what, name);
    // The error_code form makes a file system error count as "no such file" instead of throwing
    // out of the validation.
    std::error_code ec;
    auto file = Engine::get().contentDir() / folder / (name + ".png");
    if (!std::filesystem::is_regular_file(file, ec))
        return fmt::format("{} \"{}\": no such file {}", what, name, file.string());
    if (std::string why = pngHeaderFault(file); !why.empty()) return fmt::format("{} \"{}\": {}", what, name, why);
    return {};
}

// Every asset a scene names is checked while the scene is read, so a missing or broken one is a
// fault of the file that names it, before anything plays or draws it. (A clip's sound is read
// when it is first played; here its file and length are.)
std::string assetFault(std::string_view type, const std::string& name) {
    // An empty result means no fault. The type picks the check, and a type with no branch here
    // passes unchecked.
    if (type == ModelTag::kAssetType) {
        std::string why;
        return findModel(name, &why) ? std::string() : "model \"" + name + "\": " + why;
    }
    // An empty clip name passes as "no clip", and testing for it here also keeps name.front()
    // valid below. Unlike pictures, clips may sit in subfolders: "ui/click" is accepted, while a
    // leading slash or ".." is not.
    if (type == AudioClipTag::kAssetType && !name.empty()) {
        // A clip is read when first played; one that has no file or no length is named here.
        const bool plain = name.size() <= 128 && name.find("..") == std::string::npos && name.front() != '/';
        if (!plain) return "audio clip \"" + name + "\": bad name";
        if (readClipLength(name) <= 0)
            return "audio clip \"" + name + "\": cannot be read from " +
                   (Engine::get().contentDir() / "audio").string() + " (no .ogg or .wav of any length)";
    }
    // An empty texture name is not let through here as it is for clips and sprites: pictureFault
    // reports it as a bad name.
    if (type == TextureTag::kAssetType) return pictureFault("texture", "textures", name);
    // An empty sprite name is an image without a picture, a plain rectangle of its colour.
    if (type == SpriteTag::kAssetType && !name.empty()) return pictureFault("sprite", "sprites", name);
    return {};
}

// Wording for an operation's argument in fault messages, written to follow "takes" or stand in
// brackets.
const char* kindName(Kind k) {
    switch (k) {
        case Kind::Int: return "an int";
        case Kind::Float: return "a float";
        case Kind::Bool: return "true or false";
        case Kind::String: return "a string";
        default: return "nothing";
    }
}

}  // namespace

void PlanValue::offsetTargets(int by) {
    // Shifts plan indices for a plan whose objects now start further along: with by = 10, target 2
    // becomes 12. A target of -1 means no object and must stay -1. List elements carry their own
    // targets, hence the recursion.
    if (target >= 0) target += by;
    for (PlanValue& item : items) item.offsetTargets(by);
}

bool Compiler::vec3(const json& j, Vec3& out, Entry& e, const std::string& label) {
    // The order of the tests matters: floats indexes the array, so its type and length have to be
    // known first. On a fault out keeps its old value.
    if (!j.is_array() || j.size() != 3 || !floats(j, 0, 3)) {
        fault(e.name, label, "expected [x, y, z], got " + describeJson(j));
        return false;
    }
    out = Vec3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

// Checks one JSON value against the declared type and fills out. False means that a fault has
// already been reported under label, so the caller need not add one. References and calls go to
// their own methods, and lists come back here for each element.
bool Compiler::value(const TypeDesc& t, const json& j, PlanValue& out, Entry& e, const std::string& label) {
    auto wrong = [&]() {
        fault(e.name, label, fmt::format("expected {}, got {}", t.describe(), describeJson(j)));
        return false;
    };
    switch (t.kind) {
        case Kind::Int: {
            int64_t x = 0;
            if (!asInt32(j, x)) return wrong();
            out.value = Value::ofInt(x);
            return true;
        }
        case Kind::Float:
            // Integers are accepted for a float field as well, since is_number covers both.
            if (!j.is_number() || !fitsFloat(j.get<double>())) return wrong();
            out.value = Value::ofFloat(j.get<double>());
            return true;
        case Kind::Bool:
            if (!j.is_boolean()) return wrong();
            out.value = Value::ofBool(j.get<bool>());
            return true;
        case Kind::String:
            if (!j.is_string()) return wrong();
            out.value = Value::ofString(j.get<std::string>());
            return true;
        case Kind::Enum: {
            const EnumInfo* info = t.enumInfo;
            int x = 0;
            if (j.is_string()) {
                // A name can only be looked up in the enumeration's table, so without one any name
                // is a fault. A number is checked against the table when there is one and taken as
                // it is otherwise.
                if (!info || !info->valueOf(j.get<std::string>(), x)) {
                    fault(e.name, label,
                          fmt::format("bad enum name \"{}\" for {} (one of: {})", j.get<std::string>(),
                                      info ? info->name : "the enumeration", info ? enumNames(*info) : ""));
                    return false;
                }
            } else {
                int64_t n = 0;
                if (!asInt32(j, n)) return wrong();
                x = static_cast<int>(n);
                if (info && !info->nameOf(x)) {
                    fault(e.name, label, fmt::format("bad enum value {} for {} (one of: {})", x, info->name,
                                                     enumNames(*info)));
                    return false;
                }
            }
            out.value.kind = Kind::Enum;
            out.value.i = x;
            out.value.enumInfo = info;
            return true;
        }
        case Kind::Vec3: {
            if (!j.is_array() || j.size() != 3 || !floats(j, 0, 3)) return wrong();
            out.value = Value::ofVec3(Vec3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()});
            return true;
        }
        case Kind::Color: {
            if (!j.is_array() || (j.size() != 3 && j.size() != 4) || !floats(j, 0, j.size())) return wrong();
            // A colour of three numbers is opaque: [1, 0, 0] becomes (1, 0, 0, 1).
            out.value = Value::ofColor(Color{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
                                             j.size() == 4 ? j[3].get<float>() : 1.0f});
            return true;
        }
        case Kind::Asset:
            // Null leaves out as it came in and skips the asset check, so it is no fault even for
            // a texture, where an empty name would be.
            if (j.is_null()) return true;
            if (!j.is_string()) return wrong();
            out.value = Value::ofAsset(j.get<std::string>());
            if (std::string why = assetFault(t.assetType, out.value.s); !why.empty()) {
                fault(e.name, label, why);
                return false;
            }
            return true;
        case Kind::Object:
        case Kind::Component:
            return reference(t, j, out, e, label);
        case Kind::Call:
            return call(j, out, e, label);
        case Kind::List: {
            if (!j.is_array() || !t.elem) return wrong();
            out.isList = true;
            out.items.resize(j.size());
            bool ok = true;
            for (size_t k = 0; k < j.size(); ++k)
                ok = value(*t.elem, j[k], out.items[k], e, fmt::format("{}[{}]", label, k)) && ok;
            return ok;
        }
        // A field without a kind cannot take a value, so it ends in the general fault below.
        case Kind::None:
            break;
    }
    return wrong();
}

bool Compiler::reference(const TypeDesc& t, const json& j, PlanValue& out, Entry& e, const std::string& label) {
    if (j.is_null()) return true;  // none
    const char* form = t.kind == Kind::Object ? "\"#id\"" : "\"#id\" or \"#id:Type\"";
    // The length test refuses a lone "#", which names nothing.
    if (!j.is_string() || j.get<std::string>().size() < 2 || j.get<std::string>().front() != '#') {
        fault(e.name, label, fmt::format("expected a reference {} (or null), got {}", form, describeJson(j)));
        return false;
    }
    std::string ref = j.get<std::string>().substr(1);
    std::string id = ref, type;
    // Splits at the first colon: "#door:Light" gives id "door" and type "Light". With no colon, or
    // nothing after it, type stays empty and the field alone decides the class.
    if (size_t colon = ref.find(':'); colon != std::string::npos) {
        id = ref.substr(0, colon);
        type = ref.substr(colon + 1);
    }
    // wanted is the class the field demands, named the one written in the reference. When both are
    // known, named must be wanted or derive from it.
    const ClassInfo* wanted = t.kind == Kind::Component && t.refClass ? t.refClass() : nullptr;
    const ClassInfo* named = nullptr;
    if (!type.empty()) {
        named = findComponentClass(type);
        if (!named) {
            fault(e.name, label, fmt::format("unknown component type \"{}\" in \"#{}\"", type, ref));
            return false;
        }
        if (wanted && !named->isA(wanted)) {
            fault(e.name, label, fmt::format("\"#{}\" is a {}, not a {}", ref, type, wanted->name));
            return false;
        }
    }
    int target = lookup(id, e, label);
    // -2 stands for a part of an instance whose own fault is already reported. It counts as
    // success with no target set, so one broken template does not produce a fault for each
    // reference into it.
    if (target < 0) return target == -2;
    out.target = target;
    if (t.kind == Kind::Object && !named) {
        out.ref = PlanValue::RefKind::Object;
        return true;
    }
    // The written class wins because it may be narrower than the field's, and so picks out one
    // component among several that would fit.
    const ClassInfo* cls = named ? named : wanted;
    if (!hasComponent(target, cls)) {
        fault(e.name, label,
              fmt::format("object \"{}\" has no {}", plan_.objects[static_cast<size_t>(target)].name,
                          cls ? cls->name : "component"));
        return false;
    }
    // Without a class known here the field's own type picks the component when it is set.
    out.ref = cls ? PlanValue::RefKind::Component : PlanValue::RefKind::Object;
    out.cls = cls;
    return true;
}

bool Compiler::call(const json& j, PlanValue& out, Entry& e, const std::string& label) {
    const json* target = &j;
    const json* arg = nullptr;
    // Only an array of exactly two is split into operation and argument. Any other array stays
    // whole and fails the string test below, so the message describes what was really written.
    if (j.is_array() && j.size() == 2) {
        target = &j[0];
        arg = &j[1];
    }
    static const char* kForm =
        "expected \"#id:Type.Operation\", \"Class.Slot.Operation\" or [one of them, argument]";
    if (!target->is_string()) {
        fault(e.name, label, fmt::format("{}, got {}", kForm, describeJson(j)));
        return false;
    }
    std::string s = target->get<std::string>();
    // An empty string counts as the "#id" form, where the length test refuses it.
    const bool viaSlot = !s.empty() && s.front() != '#';
    std::string id, type, opName;
    const ClassInfo* cls = nullptr;
    const StaticInfo* slot = nullptr;
    if (viaSlot) {
        // A static slot of a class (AdManager.Instance): the binding calls whatever component
        // the slot holds when it runs, so a button can reach an object of another scene.
        size_t dot1 = s.find('.'), dot2 = dot1 == std::string::npos ? dot1 : s.find('.', dot1 + 1);
        // Refuses a missing dot and an empty class, slot or operation name.
        // "AdManager.Instance.Show" has its dots at 9 and 18, which yields "AdManager", "Instance"
        // and "Show".
        if (dot1 == std::string::npos || dot2 == std::string::npos || dot1 == 0 || dot2 == dot1 + 1 ||
            dot2 + 1 >= s.size()) {
            fault(e.name, label, fmt::format("{}, got {}", kForm, describeJson(*target)));
            return false;
        }
        std::string className = s.substr(0, dot1), slotName = s.substr(dot1 + 1, dot2 - dot1 - 1);
        opName = s.substr(dot2 + 1);
        const ClassInfo* owner = TypeRegistry::get().find(className);
        slot = owner ? owner->findStatic(slotName) : nullptr;
        if (!slot) {
            fault(e.name, label, fmt::format("no static slot \"{}.{}\" in \"{}\"", className, slotName, s));
            return false;
        }
        // The operation is looked up on the class the slot is declared to hold, since the
        // component itself is known only when the call runs.
        cls = slotClass(slot);
        if (!cls) {
            fault(e.name, label, fmt::format("{}.{} holds no component ({})", className, slotName, slot->type->describe()));
            return false;
        }
        type = cls->name;
    } else {
        size_t colon = s.find(':');
        // The dot is searched from the colon on, so an id may contain dots itself. In
        // "#door:Door.Open" the colon is at 5 and the dot at 10, giving "door", "Door" and "Open".
        size_t dot = colon == std::string::npos ? std::string::npos : s.find('.', colon);
        if (s.size() < 2 || colon == std::string::npos || dot == std::string::npos || dot + 1 >= s.size()) {
            fault(e.name, label, fmt::format("{}, got {}", kForm, describeJson(*target)));
            return false;
        }
        id = s.substr(1, colon - 1), type = s.substr(colon + 1, dot - colon - 1), opName = s.substr(dot + 1);
        cls = findComponentClass(type);
        if (!cls) {
            fault(e.name, label, fmt::format("unknown component type \"{}\" in \"{}\"", type, s));
            return false;
        }
    }
    const OpInfo* op = cls->findOp(opName);
    if (!op) {
        fault(e.name, label, fmt::format("{} has no operation \"{}\"", type, opName));
        return false;
    }
    Value argValue;
    // An operation takes one argument or none, and a mismatch either way is a fault: a superfluous
    // argument is not ignored and a missing one gets no default.
    if (op->arg == Kind::None && arg) {
        fault(e.name, label, fmt::format("{}.{} takes no argument", type, opName));
        return false;
    }
    if (op->arg != Kind::None) {
        Value written;
        if (!arg) {
            fault(e.name, label, fmt::format("{}.{} needs an argument ({})", type, opName, kindName(op->arg)));
            return false;
        }
        if (!argumentValue(*arg, written) || !coerceArgument(op->arg, written, argValue)) {
            fault(e.name, label,
                  fmt::format("{}.{} takes {}, got {}", type, opName, kindName(op->arg), describeJson(*arg)));
            return false;
        }
    }
    if (viaSlot) {
        // A slot call names no plan object, so ref stays None and target -1. The slot pointer in
        // the value tells where to find the component, and offsetTargets leaves such a value
        // alone.
        out.ref = PlanValue::RefKind::None;
        out.value.kind = Kind::Call;
        out.value.slot = slot;
        out.value.s = opName;
        if (op->arg != Kind::None) out.value.list.push_back(argValue);
        return true;
    }
    // The object is looked up only after the operation and argument have been checked, so mistakes
    // in those are reported even when the id leads into an instance already known to be faulty.
    int t = lookup(id, e, label);
    if (t < 0) return t == -2;
    if (!hasComponent(t, cls)) {
        fault(e.name, label,
              fmt::format("object \"{}\" has no {}", plan_.objects[static_cast<size_t>(t)].name, type));
        return false;
    }
    out.ref = PlanValue::RefKind::Call;
    out.target = t;
    out.cls = cls;
    out.value.kind = Kind::Call;
    out.value.s = opName;
    // The list holds the converted argument, or stays empty for an operation that takes none.
    if (op->arg != Kind::None) out.value.list.push_back(argValue);
    return true;
}

}  // namespace kb::scene
